/*
 * Declares a Behaviour whose three methods take upgrade levels, costs and values, with the
 * arguments ordered speed, stock, ship.
 */
#pragma once
#include "platform/Engine.h"

class UIController : public fi::Behaviour {
    FI_TYPE(UIController)
public:
    void UI_Lvl_Visual_Void(int32_t New_Speed_Lvl, int32_t New_Stock_Lvl, int32_t New_Ship_Lvl);
    void UI_Cost_Void_Visual_Void(int32_t New_Speed_Cost, int32_t New_Stock_Cost, int32_t New_Ship_Cost);
    /* The three current values come first, then the three next ones; speed is a float in both
       groups. */
    void UI_Value_Void_Visual_Void(float Current_Speed_Value, int32_t Current_Stock_Value, int32_t Current_Ship_Value,
                                   float Next_Speed_Value, int32_t Next_Stock_Value, int32_t Next_Ship_Value);
};
