/*
 * Builds the error wordings from a number; RaiseListError also throws.
 */
#include "base/errors.h"

std::string IoErrorText(int code) { return "I/O error " + std::to_string(code); }

void RaiseListError(int index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
