// The state the unit tests work on: one engine, whose main worker's
// position is the one the tests set up and search. Each test sets up what
// it reads.
#pragma once

#include "core/position.h"
#include "engine/engine.h"
#include "protocol/report.h"
#include "search/worker.h"

inline Engine testEngine;
inline Worker& w = testEngine.MainWorker();
inline Position& pos = w.pos;
// The engine reports as the program does.
inline ProtocolReport testReport(testEngine.shared);
inline const bool testReportInstalled = (w.listener = &testReport, true);
