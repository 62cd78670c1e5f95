/*
 * Reads number, date, time and currency settings from the "intl" section of the profile and keeps
 * them in one shared cache. A getter goes to the profile on its first call, when refresh is true,
 * or after ForgetInternationalSettings; otherwise it returns the stored value. A change in the
 * profile is therefore not seen until one of these happens.
 */
#include "core/international_settings.h"

#include "platform/kernel/profile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kSection = "intl";

class CachedChar {
public:
    // The key pointer is stored, not the text, so it must outlive the object; the string literals
    // in Cache do.
    CachedChar(const char* key, char fallback) : key_(key), fallback_(fallback) {}

    char Get(bool refresh)
    {
        if (refresh || !read_) {
            // Room for one character and its NUL, so a longer entry is cut to its first character:
            // "::" yields ':'.
            char text[2] = {0, 0};
            win::GetProfileString(kSection, key_, "", text, sizeof text);
            // An empty entry would make the separator a NUL, which no text can hold.
            value_ = text[0] ? text[0] : fallback_;
            read_ = true;
        }
        return value_;
    }
    void Forget() { read_ = false; }

private:
    const char* key_;
    char fallback_;
    char value_ = 0;
    bool read_ = false;
};

class CachedNumber {
public:
    CachedNumber(const char* key, int16_t fallback) : key_(key), fallback_(fallback) {}

    int16_t Get(bool refresh)
    {
        if (refresh || !read_) {
            // The fallback applies when the key is absent; the result is narrowed to 16 bits.
            value_ = int16_t(win::GetProfileInt(kSection, key_, fallback_));
            read_ = true;
        }
        return value_;
    }
    void Forget() { read_ = false; }

private:
    const char* key_;
    int16_t fallback_;
    int16_t value_ = 0;
    bool read_ = false;
};

// Five bytes of symbol and the NUL.
constexpr int16_t kCurrencyBytes = 6;

class CachedCurrency {
public:
    const char* Get(bool refresh)
    {
        if (refresh || !read_) {
            win::GetProfileString(kSection, "sCurrency", "", value_, kCurrencyBytes);
            if (!value_[0])
                std::strcpy(value_, "$");
            read_ = true;
        }
        // Points into the cache, so a later refresh changes the text under the caller;
        // GetCurrencySymbol copies it out for that reason.
        return value_;
    }
    void Forget() { read_ = false; }

private:
    char value_[kCurrencyBytes] = {};
    bool read_ = false;
};

struct Cache {
    CachedChar decimal{"sDecimal", '.'};
    CachedChar thousand{"sThousand", ','};
    CachedChar list{"sList", ','};
    CachedCurrency currency;
    CachedChar date{"sDate", '/'};
    CachedChar time{"sTime", ':'};
    CachedNumber measure{"iMeasure", 1};
    CachedNumber timeFormat{"iTime", 0};
    CachedNumber dateOrder{"iDate", 0};
    CachedNumber currencyFormat{"iCurrency", 0};
    CachedNumber negativeCurrency{"iNegCurr", 0};
};

Cache& TheCache()
{
    // Built on the first call, and shared by all the getters from then on.
    static Cache cache;
    return cache;
}

}  // namespace

char GetDecimalSeparator(bool refresh) { return TheCache().decimal.Get(refresh); }
char GetThousandSeparator(bool refresh) { return TheCache().thousand.Get(refresh); }
char GetListSeparator(bool refresh) { return TheCache().list.Get(refresh); }
char GetDateSeparator(bool refresh) { return TheCache().date.Get(refresh); }
char GetTimeSeparator(bool refresh) { return TheCache().time.Get(refresh); }
// The profile uses 0 for metric. The fallback of 1 means that a missing entry counts as not
// metric.
bool IsMetricMeasure(bool refresh) { return TheCache().measure.Get(refresh) == 0; }
int16_t GetTimeFormat(bool refresh) { return TheCache().timeFormat.Get(refresh); }
int16_t GetDateOrder(bool refresh) { return TheCache().dateOrder.Get(refresh); }
int16_t GetCurrencyFormat(bool refresh) { return TheCache().currencyFormat.Get(refresh); }
int16_t GetNegativeCurrencyFormat(bool refresh) { return TheCache().negativeCurrency.Get(refresh); }

void GetCurrencySymbol(char* buffer, int16_t size, bool refresh)
{
    // Comes before the buffer check, so a refresh takes effect even when there is no buffer to
    // fill.
    const char* symbol = TheCache().currency.Get(refresh);
    if (!buffer || size <= 0)
        return;
    // Cuts the symbol to leave room for the NUL: "EUR" with a size of 3 gives "EU". A size of 1
    // gives an empty string.
    const std::size_t count = std::min(std::strlen(symbol), std::size_t(size - 1));
    std::memcpy(buffer, symbol, count);
    buffer[count] = '\0';
}

void ForgetInternationalSettings()
{
    // Only marks the values as unread; each is fetched again when next asked for. A setting added
    // to Cache needs its own line here, or it would keep its old value.
    Cache& cache = TheCache();
    cache.decimal.Forget();
    cache.thousand.Forget();
    cache.list.Forget();
    cache.currency.Forget();
    cache.date.Forget();
    cache.time.Forget();
    cache.measure.Forget();
    cache.timeFormat.Forget();
    cache.dateOrder.Forget();
    cache.currencyFormat.Forget();
    cache.negativeCurrency.Forget();
}
