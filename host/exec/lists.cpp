// exec's lists, and the record of which list each node it linked is in.
// The head and tail sentinels are folded into struct List and are reached through
// struct Node pointers, the platform's layout (see exec/lists.h).
#include "host/exec/state.h"

#include "host/core/programmer_error.h"

namespace host {
namespace exec {

Ownership &TheOwnership() {
    static Ownership &owned = *new Ownership;
    return owned;
}

namespace {

// The port whose message list this is, if exec made it or it is the process's own.
const MsgPort *PortOfList(const List *list) {
    if (const MsgPort *own = &TheTask().process.pr_MsgPort; &own->mp_MsgList == list) {
        return own;
    }
    for (const MsgPort *port : TheOwnership().ports) {
        if (&port->mp_MsgList == list) {
            return port;
        }
    }
    return nullptr;
}

// A message sent to a port and taken out of it again is the taker's until it is replied.
void Unlink(struct Node *node, const List *list) {
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
    Ownership &owned = TheOwnership();
    owned.listOf.erase(node);
    if (node->ln_Type == NT_MESSAGE && PortOfList(list) != nullptr) {
        owned.taken.insert(reinterpret_cast<const Message *>(node));
    }
}

} // namespace

// A list made anew holds none of the nodes it held before.
void NewList(struct List *list) {
    std::erase_if(TheOwnership().listOf,
                  [list](const auto &entry) { return entry.second == list; });
    list->lh_Head = reinterpret_cast<Node *>(&list->lh_Tail);
    list->lh_Tail = nullptr;
    list->lh_TailPred = reinterpret_cast<Node *>(list);
}

void AddHead(struct List *list, struct Node *node) {
    node->ln_Succ = list->lh_Head;
    node->ln_Pred = reinterpret_cast<Node *>(list);
    list->lh_Head->ln_Pred = node;
    list->lh_Head = node;
    TheOwnership().listOf[node] = list;
}

void AddTail(struct List *list, struct Node *node) {
    node->ln_Succ = reinterpret_cast<Node *>(&list->lh_Tail);
    node->ln_Pred = list->lh_TailPred;
    list->lh_TailPred->ln_Succ = node;
    list->lh_TailPred = node;
    TheOwnership().listOf[node] = list;
}

void Remove(struct Node *node) {
    auto found = TheOwnership().listOf.find(node);
    if (found == TheOwnership().listOf.end()) {
        HOST_PROGRAMMER_ERROR("Remove of a node that is in no list");
    }
    Unlink(node, found->second);
}

struct Node *RemHead(struct List *list) {
    Node *head = list->lh_Head;
    if (head->ln_Succ == nullptr) {
        return nullptr;
    }
    Unlink(head, list);
    return head;
}

} // namespace exec

void ForgetMessage(Message *message) {
    exec::Ownership &owned = exec::TheOwnership();
    auto found = owned.listOf.find(&message->mn_Node);
    if (found != owned.listOf.end()) {
        exec::Unlink(&message->mn_Node, found->second);
    }
    owned.taken.erase(message);
}

} // namespace host
