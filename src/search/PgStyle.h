#pragma once

// The style of a search dialog: the list alone, or the list under a search bar.
enum pgStyle : int {
    pgSingle = 0,
    pgWordSearch = 1,
};
