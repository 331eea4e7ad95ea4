#pragma once
// The data files whose CRCs end the login, in the order the server numbers
// them in its "Y %d" answers. The local server reads the same table, so the
// two ends always agree on the numbering.
constexpr int DATA_FILE_COUNT = 21;
extern const char* const DATA_FILES[DATA_FILE_COUNT];
