/*
 * Hands out one shared reader, built on first use; callers must not delete it.
 */
#include "testday/NullReader.h"

CNullReader* GetNullReader() {
    static CNullReader reader;
    return &reader;
}
