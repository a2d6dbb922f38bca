/*
 * Builds one refusal line and sends it to engine.out, choosing the wording by settings.uci at each
 * call.
 */
#include "protocol/refusal.h"

#include "base/console.h"
#include "engine/engine.h"

void Refuse(Engine& engine, const std::string& command, const std::string& reason) {
  if (engine.settings.uci)
    engine.out.WriteLine("info string " + command + " ignored: " + reason);
  else
    engine.out.WriteLine("Error (" + reason + "): " + command);
}
