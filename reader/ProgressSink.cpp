/*
 * Hands out one shared do-nothing sink, constructed on the first call.
 */
#include "reader/ProgressSink.h"

IProgressSink& NullProgressSink() {
  static IProgressSink sink;
  return sink;
}
