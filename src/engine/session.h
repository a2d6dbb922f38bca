// The game: its set-up, its moves and its totals, on the state the engine
// keeps of it (session_state.h). Only the thread that dispatches commands
// changes the game.
#pragma once

#include "core/types.h"

class EngineState;

struct Position;
struct Worker;

// The tables every part of the engine reads, built once before anything
// else runs: attacks, keys, king distances.
void InitEngineTables();

// Resets the engine to the initial position and clears the game statistics
// and the engine's own clock bookkeeping. Leaves the clock settings, the
// limits, force mode, the table and the protocol as they are. When the
// session plays Chess960, the game is Chess960's position 518.
void NewGame(EngineState& engine, Worker& w, Position& pos);
// The "new" of both protocols, once no search runs: force mode and
// pondering end, the totals of the game that ends are printed (outside
// UCI), and the game starts again from the initial position.
void StartNewGame(EngineState& engine);
// Sets the position from a FEN text, read as a Chess960 position when the
// session plays Chess960; the engine's own clock starts again
// from the base time. On a rejected text returns false and leaves the game
// as it was.
bool SetupPosition(EngineState& engine, Position& pos, const char* text);
// Plays a legal move of the position as a game move: kept for take-backs,
// then the position is ply 0 again (the records and keys of the last game
// positions move down one slot), the evaluation sums are recomputed and
// cross-checked, and the move is counted.
void PlayGameMove(EngineState& engine, Position& pos, Move move);
// The same without keeping it: the position a ponder search starts from.
void AdvanceGame(EngineState& engine, Position& pos, Move move);

// Node and time totals of the game just ended (xboard and console).
void PrintGameTotals(EngineState& engine);
