// The test dictionary's parents (TST01A) as a scan reads them: number, code
// and price, in the order the records were added; and a fixture that reads
// them so.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "enginetest.h"
#include "runtime/tablescan.h"
#include "testdict/generated/tables.h"

namespace vlk::test {

struct ScannedParent {
    std::int64_t numb;
    std::string code;
    std::string price;
    bool operator==(const ScannedParent&) const = default;
};

inline std::vector<ScannedParent> scannedParents(DataContext& ctx)
{
    using namespace vlk::testdict;
    std::vector<ScannedParent> out;
    const FieldId fields[] = {TSTA::NUMB, TSTA::CODE, TSTA::PRICE};
    EXPECT_EQ(scanTable(ctx, TST01A::decl(), fields, [&](const ScanRow& r) {
                  out.push_back({r.integer(0), std::string(r.text(1)), r.decimal(2).toString()});
              }),
              0);
    return out;
}

class ParentScanTest : public EngineTest {
protected:
    using Parent = ScannedParent;
    std::vector<Parent> scanned() { return scannedParents(ctx()); }
};

}  // namespace vlk::test
