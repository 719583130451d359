/*
 * Gives BuyFabricSc an empty Reflect, so it describes no members.
 */
#include "cities/BuyFabricSc.h"

FI_DEFINE_TYPE(BuyFabricSc)

void BuyFabricSc::Reflect(fi::TypeBuilder<BuyFabricSc>& t) {}
