#pragma once
// The start-up's look at the station's journal, after the download and
// before the login: what an earlier run left in flight is finished or said
// before anything else is sold.
void ResolveStationJournal();
