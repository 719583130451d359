/*
 * Registers an empty behaviour type, with nothing added to its reflection.
 */
#include "monetisation/AdsManager.h"

FI_DEFINE_TYPE(AdsManager)

void AdsManager::Reflect(fi::TypeBuilder<AdsManager>& t) {}
