// Tests of host/exec/lists.cpp: exec's lists and their sentinels folded into the header.
#include "tests/host/exec/fixture.h"

#include <dos/dos.h>
#include <proto/exec.h>

#include <string>

namespace {

using exec_testing::ExecTest;

// The nodes' names, head to tail, checked against the walk back from the tail as well.
std::string Walk(List *list) {
    std::string forward;
    for (Node *node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ) {
        forward += node->ln_Name;
    }
    std::string backward;
    for (Node *node = list->lh_TailPred; node->ln_Pred != nullptr; node = node->ln_Pred) {
        backward.insert(0, node->ln_Name);
    }
    EXPECT_EQ(forward, backward) << "the links back do not match the links forward";
    EXPECT_EQ(list->lh_Tail, nullptr);
    EXPECT_EQ(IsListEmpty(list), forward.empty());
    return forward;
}

TEST_F(ExecTest, AnEmptyListHasItsSentinelsFoldedIntoTheHeader) {
    List list;
    IExec->NewList(&list);
    EXPECT_EQ(list.lh_Head, reinterpret_cast<Node *>(&list.lh_Tail));
    EXPECT_EQ(list.lh_Tail, nullptr);
    EXPECT_EQ(list.lh_TailPred, reinterpret_cast<Node *>(&list));
    EXPECT_TRUE(IsListEmpty(&list));
    EXPECT_EQ(IExec->RemHead(&list), nullptr);
}

TEST_F(ExecTest, ListOperations) {
    // Operations, two characters each: Hx AddHead, Tx AddTail, Xx Remove, Rx RemHead giving x,
    // R- RemHead giving nothing.
    struct Row {
        const char *ops;
        const char *expected;
    };
    const Row rows[] = {
        {"", ""},           {"Ta", "a"},        {"Ha", "a"},         {"TaTbTc", "abc"},
        {"HaHbHc", "cba"},  {"TaHbTc", "bac"},  {"TaTbTcXb", "ac"},  {"TaTbTcXa", "bc"},
        {"TaTbTcXc", "ab"}, {"TaXa", ""},       {"TaXaTb", "b"},     {"TaTbRa", "b"},
        {"TaRaR-", ""},     {"HaRaTbHc", "cb"}, {"TaTbXbXaHc", "c"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ops);
        static char names[][2] = {"a", "b", "c"};
        Node nodes[3] = {};
        for (int i = 0; i < 3; ++i) {
            nodes[i].ln_Name = names[i];
        }
        List list;
        IExec->NewList(&list);
        for (const char *op = row.ops; *op != '\0'; op += 2) {
            Node *node = op[1] == '-' ? nullptr : &nodes[op[1] - 'a'];
            switch (op[0]) {
            case 'H':
                IExec->AddHead(&list, node);
                break;
            case 'T':
                IExec->AddTail(&list, node);
                break;
            case 'X':
                IExec->Remove(node);
                break;
            case 'R':
                EXPECT_EQ(IExec->RemHead(&list), node);
                break;
            }
            Walk(&list);
        }
        EXPECT_EQ(Walk(&list), row.expected);
    }
}

} // namespace
