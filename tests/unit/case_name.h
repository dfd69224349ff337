// Names each case of a value-parameterised table by its `name` field.
#ifndef SEQLIST_TESTS_UNIT_CASE_NAME_H
#define SEQLIST_TESTS_UNIT_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

#endif
