#pragma once
// The scripts that bring the sample's cashier to the settlement of a table:
// Sophie opens table 1 at the lunch price mode, orders a cola (3.15 with its
// tax) and prints, and the settlement opens; and the test card typed on the
// credit mode for part of it.
#include <string>

inline const std::string kCashierTableSettlement =
    "type 1003\nkey ENTER\nwait 300\ntap 185 107\nwait 500\n"
    "tap 45 53\nwait 500\ntap 185 107\nwait 500\n"
    "type 401\nkey ENTER\nwait 300\ntap 148 304\nwait 500\n";

// Credit on the second page of modes, the test card typed with its expiry,
// 3.00 of the 3.15, Yes to the charge.
inline const std::string kTypedCardTender = "tap 205 215\nwait 300\ntap 60 159\nwait 500\n"
                                            "type 4111111111111111\nkey ENTER\nwait 300\n"
                                            "type 1228\nkey ENTER\nwait 300\ntype 300\n"
                                            "key ENTER\nwait 300\ntap 182 185\nwait 3000\n";
