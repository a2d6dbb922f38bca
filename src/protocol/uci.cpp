#include "protocol/uci.h"

std::atomic<bool> uci{false};

// Handlers still to come answer nothing.
void CmdUci(const std::string&) {}
void CmdSetoption(const std::string&) {}
void CmdIsready(const std::string&) {}
void CmdPosition(const std::string&) {}
void CmdPonderhit(const std::string&) {}
