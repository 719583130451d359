/*
 * Gives each refusal its words as a view of a string literal, which stays valid for the whole run.
 */
#include "game/routes/RouteVerdict.h"

std::string_view RefusalText(RouteVerdict verdict) {
    switch (verdict) {
        case RouteVerdict::Accepted: return {};
        case RouteVerdict::AlreadyConnected: return "already connected";
        case RouteVerdict::TooFar: return "too far";
        case RouteVerdict::NothingToTrade: return "nothing to trade";
    }
    return {};
}
