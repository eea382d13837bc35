#include <gtest/gtest.h>

#include <thread>

#include "platform/reflect/Collections.h"

using namespace gs;

// Closing generic types, building member lists and sharing values from several threads
// gives one type per argument list and exact refcounts.
TEST(Threads, ConcurrentClosingAndSharing) {
    const HostType* elem = CoreTypes().Int64->MakeArrayType(1);
    Ref<ListObject> shared = MakeArrayList();
    shared->Add(Value("text"));
    Value sharedValue(shared);
    std::vector<const HostType*> seen(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            const HostType* t = DictionaryType(elem, CoreTypes().UInt16);
            seen[static_cast<std::size_t>(i)] = t;
            for (int k = 0; k < 2000; ++k) {
                Value copy = sharedValue;
                Value text = copy.As<ListObject>()->Get(0);
                ASSERT_TRUE(text.IsString());
                ASSERT_NE(t->GetMethod(String("ContainsKey")), nullptr);
            }
        });
    for (auto& t : threads) t.join();
    for (const HostType* t : seen) EXPECT_EQ(t, seen[0]);
    EXPECT_EQ(shared->RefCount(), 2);   // `shared` and `sharedValue`
}
