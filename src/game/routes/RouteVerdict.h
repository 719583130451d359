#pragma once
// What the connection rules would say about a route between two buildings, and the short reason the
// map shows beside a building that refuses one.
#include <string_view>

enum class RouteVerdict {
    Accepted,
    AlreadyConnected,  // the two buildings already share a route, in either direction
    TooFar,            // further apart than a route reaches
    NothingToTrade,    // neither building uses what the other makes (or two cities)
};

/// The words shown beside a refusing building; empty for an accepted route.
std::string_view RefusalText(RouteVerdict verdict);
