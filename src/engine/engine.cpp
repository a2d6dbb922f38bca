/*
 * Constructs the engine together with the main worker it owns.
 */
#include "engine/engine.h"

Engine::Engine() : main_(std::make_unique<Worker>()) {}
