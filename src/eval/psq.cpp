#include "eval/psq.h"

#include "core/zobrist.h"

int16_t valOpn = 0;
int16_t valEnd = 0;

void InitEval() {
  valOpn = valEnd = 0;
  InitHashKeys();
}

void ComputeEvalSums() { valOpn = valEnd = 0; }
