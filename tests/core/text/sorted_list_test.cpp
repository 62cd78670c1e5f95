/*
 * Checks a linked list that keeps pointers to items in key order. Insert replaces an item with an
 * equal key, while Add keeps both. The list does not own its items: they are deleted only when a
 * call passes true, so tests can mix items on the stack with allocated ones. Items count their own
 * deletions through a shared counter, which shows who deleted what.
 */
#include "core/sorted_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An element keyed by name, counting its deletions.
class Named {
public:
    Named(std::string key, int tag, int* deletions = nullptr) : key_(std::move(key)), tag_(tag), deletions_(deletions)
    {}
    // The counter lives outside the item, so it can still be read after the item is gone.
    virtual ~Named()
    {
        if (deletions_)
            ++*deletions_;
    }
    // The tag takes no part in comparing, so two items with equal keys can still be told apart.
    static bool IsLess(const Named& a, const Named& b) { return a.key_ < b.key_; }
    static bool IsEqual(const Named& a, const Named& b) { return a.key_ == b.key_; }

    const std::string& Key() const { return key_; }
    int Tag() const { return tag_; }

private:
    std::string key_;
    int tag_;
    int* deletions_;
};

std::string Keys(const SortedList<Named>& list)
{
    std::string keys;
    // Next returns the current item and then moves on, which is why the loop header has no step of
    // its own.
    for (SortedListIterator<Named> it(list); it.HasMore();)
        keys += it.Next()->Key();
    return keys;
}

TEST(SortedList, InsertKeepsOrderAndFinds)
{
    SortedList<Named> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    Named c("c", 1), a("a", 2), d("d", 3), b("b", 4);
    EXPECT_EQ(list.Insert(&c, false), &c);
    EXPECT_EQ(list.First(), &c);
    list.Insert(&a, false);
    list.Insert(&d, false);
    list.Insert(&b, false);
    EXPECT_EQ(Keys(list), "abcd");
    EXPECT_EQ(list.Find(Named("c", 0)), &c);
    EXPECT_EQ(list.Find(Named("0", 0)), nullptr) << "less than every item";
    EXPECT_EQ(list.Find(Named("z", 0)), nullptr) << "greater than every item";
    // "bb" lies between "b" and "c", so the search has to give up inside the list and not at its
    // end.
    EXPECT_EQ(list.Find(Named("bb", 0)), nullptr);
    EXPECT_EQ(list.Nth(0), &a);
    EXPECT_EQ(list.Nth(3), &d);
    EXPECT_EQ(list.Nth(4), nullptr);
    EXPECT_EQ(list.Nth(-1), nullptr);
    EXPECT_EQ(list.Count(), 4);
}

TEST(SortedList, InsertReplacesAnEqualKey)
{
    int deletions = 0;
    SortedList<Named> list;
    list.Insert(new Named("a", 1, &deletions), true);
    list.Insert(new Named("b", 1, &deletions), true);
    // The key "a" is already held, so this deletes the item tagged 1 and puts the new one in its
    // place; the list still has two items.
    list.Insert(new Named("a", 2, &deletions), true);
    EXPECT_EQ(deletions, 1) << "the replaced item is deleted with the flag";
    EXPECT_EQ(Keys(list), "ab");
    EXPECT_EQ(list.Find(Named("a", 0))->Tag(), 2);

    // With the flag false, the old item goes to the caller, who has to delete it. The count then
    // runs 1 for the first replacement, 1 for this delete and 2 for Flush, 4 in all.
    Named* replaced = nullptr;
    Named* newer = new Named("b", 3, &deletions);
    EXPECT_EQ(list.Insert(newer, false, &replaced), newer);
    ASSERT_NE(replaced, nullptr) << "without the flag the replaced item is handed back";
    EXPECT_EQ(replaced->Tag(), 1);
    EXPECT_EQ(deletions, 1);
    delete replaced;
    EXPECT_EQ(list.Count(), 2);
    list.Flush(true);
    EXPECT_EQ(deletions, 4);
}

TEST(SortedList, ReinsertingTheSameItemKeepsIt)
{
    int deletions = 0;
    SortedList<Named> list;
    Named* item = new Named("a", 1, &deletions);
    list.Insert(item, true);
    Named* replaced = nullptr;
    // The item found under the key is the one being inserted. Deleting it as replaced would leave
    // the list pointing at freed memory, so nothing is deleted or handed back.
    list.Insert(item, true, &replaced);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(replaced, nullptr);
    EXPECT_EQ(list.First(), item);
    list.Flush(true);
    EXPECT_EQ(deletions, 1);
}

TEST(SortedList, AddKeepsEqualKeysNewestFirst)
{
    SortedList<Named> list;
    Named x1("x", 1), x2("x", 2), x3("x", 3), a("a", 0), z("z", 0);
    // A new item goes in front of those with an equal key, so x1, x2, x3 end up as 3, 2, 1 between
    // "a" and "z".
    list.Add(&z);
    list.Add(&x1);
    list.Add(&a);
    list.Add(&x2);
    list.Add(&x3);
    std::vector<int> tags;
    for (SortedListIterator<Named> it(list); it.HasMore(); it.Next())
        tags.push_back(it.Current()->Tag());
    EXPECT_EQ(Keys(list), "axxxz");
    EXPECT_EQ(tags, (std::vector<int>{0, 3, 2, 1, 0}));
    EXPECT_EQ(list.Find(Named("x", 0)), &x3) << "Find answers the first of equal keys";
}

TEST(SortedList, FlushAndDestructorOwnership)
{
    int deletions = 0;
    Named kept1("a", 1, &deletions), kept2("b", 2, &deletions);
    {
        SortedList<Named> list;
        list.Insert(&kept1, false);
        list.Insert(&kept2, false);
        list.Flush(false);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(deletions, 0) << "Flush without the flag leaves every item alive";
        // One item is left in the list on purpose, so that the destructor has something it must
        // not delete.
        list.Insert(&kept1, false);
    }
    EXPECT_EQ(deletions, 0) << "the destructor frees nodes only";

    SortedList<Named> owning;
    for (const char* key : {"q", "r", "s"})
        owning.Insert(new Named(key, 0, &deletions), true);
    owning.Flush(true);
    EXPECT_EQ(deletions, 3) << "each item deleted exactly once";
    EXPECT_TRUE(owning.IsEmpty());
}

TEST(SortedList, RemoveTakesOutWithoutDeleting)
{
    int deletions = 0;
    SortedList<Named> list;
    Named a("a", 0, &deletions), b("b", 0, &deletions), c("c", 0, &deletions);
    list.Insert(&a, false);
    list.Insert(&b, false);
    list.Insert(&c, false);
    EXPECT_TRUE(list.Remove(&b));
    // The item is already out, so a second removal reports false and changes nothing.
    EXPECT_FALSE(list.Remove(&b));
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(Keys(list), "c");
    EXPECT_EQ(deletions, 0);
}

TEST(SortedList, IteratorRestarts)
{
    SortedList<Named> list;
    Named a("a", 0), b("b", 0);
    list.Insert(&b, false);
    list.Insert(&a, false);
    SortedListIterator<Named> it(list);
    EXPECT_EQ(it.Next(), &a);
    EXPECT_EQ(it.Current(), &b);
    it.Next();
    EXPECT_FALSE(it.HasMore());
    it.Restart();
    EXPECT_TRUE(it.HasMore());
    EXPECT_EQ(it.Current(), &a);

    SortedList<Named> empty;
    EXPECT_FALSE(SortedListIterator<Named>(empty).HasMore());
}

// A list whose predecessor search is overridden: items are kept in descending order.
class Descending : public SortedList<Named> {
public:
    Node* FindPredecessor(const Named& key) const override
    {
        // Null means that the new item becomes the head. Adding b, a, c: b enters an empty list, a
        // is less than b and goes behind it, and c is not less than b, so it goes in front, giving
        // "cba".
        Node* predecessor = nullptr;
        for (Node* node = Head(); node && Named::IsLess(key, *node->item); node = node->next)
            predecessor = node;
        return predecessor;
    }
};

TEST(SortedList, FindPredecessorIsTheOrderingHook)
{
    Descending list;
    Named a("a", 0), b("b", 0), c("c", 0);
    list.Add(&b);
    list.Add(&a);
    list.Add(&c);
    EXPECT_EQ(Keys(list), "cba");
}

}  // namespace

namespace {

TEST(SortedList, WithoutMemoryForANodeTheListIsUnchanged)
{
    int deletions = 0;
    SortedList<Named> list;
    Named a("a", 1, &deletions), b("b", 1, &deletions);
    list.Insert(&a, false);
    WindowsFS& heap = GeneralHeap();
    const std::size_t oldLimit = heap.ByteLimit();
    // Setting the limit to what is in use makes the next allocation from this heap fail.
    heap.SetByteLimit(heap.BytesInUse());
    Named replacement("a", 2, &deletions);
    // A failed insert returns null and leaves the item with the caller, even though the flag is
    // true; the deletion count at the end confirms it.
    EXPECT_EQ(list.Insert(&b, true), nullptr);
    EXPECT_EQ(list.Add(&b), nullptr);
    EXPECT_EQ(list.Insert(&replacement, false), &replacement) << "a replacement needs no new node";
    // The heap outlives this test, so the old limit has to be put back.
    heap.SetByteLimit(oldLimit);
    EXPECT_EQ(Keys(list), "a");
    EXPECT_EQ(list.First(), &replacement);
    EXPECT_EQ(deletions, 0);
}

}  // namespace
