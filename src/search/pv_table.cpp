/*
 * Defines the storage behind the shared principal-variation rows.
 */
#include "search/pv_table.h"

// Static storage starts zeroed, so every row begins empty.
PvRow pvTable[PV_ROWS];
