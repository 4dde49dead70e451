/*
 * Connects one attached page to a FormStore of values and to the shared HistoryStore. Most calls
 * reach the page by running a script in the application's own world: one fills empty, visible
 * text, email and tel inputs and selects from the stored values, with card values used only in a
 * secure context; the other swaps each Flash object or embed for a link. The form-value calls
 * forward to m_store. attach must come first, since without a page the scripts do not run and the
 * counts are zero. historyLoad takes a snapshot that historyItem reads until historyRelease drops
 * it.
 */
#include "pagecustomizer.h"

#include "core/strings.h"
#include "newwindowrequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

namespace {

// Autocomplete tokens (and common field names) mapped to the store's keys. A field whose name,
// id or autocomplete token is itself a stored key needs no entry here.
constexpr std::pair<const char *, const char *> kFieldAliases[] = {
    {"honorific-prefix", "title"},
    {"given-name", "firstname"},
    {"family-name", "lastname"},
    {"email", "mail"},
    {"e-mail", "mail"},
    {"tel", "phone"},
    {"tel-national", "phone"},
    {"organization-title", "job"},
    {"username", "user"},
    {"address-line1", "address1"},
    {"street-address", "address1"},
    {"address-line2", "address2"},
    {"address-level2", "city"},
    {"address-level1", "state"},
    {"postal-code", "zip"},
    {"country-name", "country"},
    {"bday-day", "day"},
    {"bday-month", "month"},
    {"bday-year", "year"},
    {"cc-type", "cardtyp"},
    {"cc-number", "card_num"},
    {"cc-csc", "validation"},
    {"cc-exp-month", "exp_month"},
    {"cc-exp-year", "exp_year"},
    {"cc-name", "fullname"},
};

// Runs in the application's own script world, so page scripts can neither see nor alter it and
// it works when the page's scripts are switched off. Its arguments arrive as one JSON array:
// [[key, [values...]]..., [alias, key]..., [card key, [values...]]...]. Card data goes only into
// a page of a secure context (https, or this machine), whose fields no one else can read on the
// way. Only fields a person can see are filled: a field kept out of sight (off the page,
// transparent, a pixel in size) is a page's way to collect what the user never meant to give.
// Returns the number of fields filled.
const char kFillFormScript[] = R"JS(
(function (entries, aliases, cardEntries) {
  'use strict';
  var data = new Map(entries);
  if (window.isSecureContext) {
    cardEntries.forEach(function (entry) {
      data.set(entry[0], (data.get(entry[0]) || []).concat(entry[1]));
    });
  }
  var alias = new Map(aliases);
  function lookup(token) {
    if (!token)
      return null;
    token = String(token).trim().toLowerCase();
    if (data.has(token))
      return data.get(token);
    if (alias.has(token) && data.has(alias.get(token)))
      return data.get(alias.get(token));
    return null;
  }
  function valuesFor(el) {
    var found = lookup(el.getAttribute('name')) || lookup(el.getAttribute('id'));
    if (found)
      return found;
    var tokens = (el.getAttribute('autocomplete') || '').split(/\s+/);
    for (var i = tokens.length - 1; i >= 0; --i) {
      found = lookup(tokens[i]);
      if (found)
        return found;
    }
    return null;
  }
  function visible(el) {
    if (el.disabled || el.readOnly)
      return false;
    var style = window.getComputedStyle(el);
    if (style.display === 'none' || style.visibility !== 'visible')
      return false;
    var rect = el.getBoundingClientRect();
    if (rect.width < 4 || rect.height < 4)
      return false;
    // Beyond the page's left or top edge, where no scrolling reaches.
    if (rect.right + window.scrollX <= 0 || rect.bottom + window.scrollY <= 0)
      return false;
    for (var e = el; e; e = e.parentElement) {
      if (parseFloat(window.getComputedStyle(e).opacity) < 0.1)
        return false;
    }
    return true;
  }
  function same(a, b) {
    a = String(a).trim();
    b = String(b).trim();
    if (a === '' || b === '')
      return false;
    if (/^\d+$/.test(a) && /^\d+$/.test(b))
      return parseInt(a, 10) === parseInt(b, 10);
    return a.toLowerCase() === b.toLowerCase();
  }
  // A key may hold a list position ahead of its text ("81", "Germany", "DE"): a text field
  // takes the first value that is not a bare number, or the first value when all are.
  function textValue(values) {
    for (var i = 0; values.length > 1 && i < values.length; ++i) {
      if (!/^\s*\d+\s*$/.test(values[i]))
        return values[i];
    }
    return values[0];
  }
  function optionIndex(select, values) {
    for (var v = 0; v < values.length; ++v) {
      for (var i = 0; i < select.options.length; ++i) {
        var option = select.options[i];
        if (!option.disabled && (same(option.value, values[v]) || same(option.text, values[v])))
          return i;
      }
    }
    return -1;
  }
  var filled = 0;
  var fields = document.querySelectorAll('input, select');
  for (var f = 0; f < fields.length; ++f) {
    var el = fields[f];
    var isSelect = el.tagName.toLowerCase() === 'select';
    if (!isSelect && ['text', 'email', 'tel'].indexOf(el.type) < 0)
      continue;
    if (el.value !== '' || !visible(el))
      continue;
    var values = valuesFor(el);
    if (!values)
      continue;
    if (isSelect) {
      var index = optionIndex(el, values);
      if (index < 0)
        continue;
      el.selectedIndex = index;
    } else {
      var text = textValue(values);
      if (text === '')
        continue;
      el.value = text;
    }
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
    ++filled;
  }
  return filled;
}).apply(null, %1);
)JS";

// Arguments: [placeholder text, placeholder address]. Returns the number of elements replaced.
const char kFlashFilterScript[] = R"JS(
(function (label, address) {
  'use strict';
  var FLASH_TYPE = 'application/x-shockwave-flash';
  var FLASH_CLASSID = 'clsid:d27cdb6e-ae6d-11cf-96b8-444553540000';
  function isSwf(url) {
    if (!url)
      return false;
    url = String(url).split(/[?#]/)[0].trim().toLowerCase();
    return url.length > 4 && url.slice(-4) === '.swf';
  }
  function isFlash(el) {
    if ((el.getAttribute('type') || '').trim().toLowerCase() === FLASH_TYPE)
      return true;
    if (el.tagName.toLowerCase() === 'embed')
      return isSwf(el.getAttribute('src'));
    if ((el.getAttribute('classid') || '').trim().toLowerCase() === FLASH_CLASSID)
      return true;
    if (isSwf(el.getAttribute('data')))
      return true;
    var params = el.querySelectorAll('param');
    for (var i = 0; i < params.length; ++i) {
      var name = (params[i].getAttribute('name') || '').toLowerCase();
      if ((name === 'movie' || name === 'src') && isSwf(params[i].getAttribute('value')))
        return true;
    }
    return false;
  }
  function size(el, attribute, measured) {
    var value = (el.getAttribute(attribute) || '').trim();
    if (/^\d+$/.test(value))
      return value + 'px';
    if (/^\d+(\.\d+)?%$/.test(value))
      return value;
    return measured > 0 ? Math.round(measured) + 'px' : '';
  }
  var replaced = 0;
  var elements = Array.prototype.slice.call(document.querySelectorAll('object, embed'));
  elements.forEach(function (el) {
    if (!el.isConnected || !el.parentNode || !isFlash(el))
      return;
    var rect = el.getBoundingClientRect();
    var link = document.createElement('a');
    link.href = address;
    link.target = '_top';
    link.title = label;
    link.textContent = label;
    link.style.cssText = 'display:inline-block;box-sizing:border-box;overflow:hidden;' +
      'min-width:8em;min-height:2em;padding:4px;border:1px solid #888;background:#eee;' +
      'color:#000;font:12px sans-serif;text-align:center;text-decoration:none;';
    link.style.width = size(el, 'width', rect.width);
    link.style.height = size(el, 'height', rect.height);
    el.parentNode.replaceChild(link, el);
    ++replaced;
  });
  return replaced;
}).apply(null, %1);
)JS";

// The script's closing `.apply(null, %1)` receives the compact JSON array, so each element of the
// array becomes one argument of the function; for example, {label, address} arrives as the two
// parameters label and address.
QString scriptWithArguments(const char *script, const QJsonArray &arguments)
{
    // The arguments reach the script as a JSON literal, never as spliced text.
    const QString json = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(script).arg(json);
}

} // namespace

PageCustomizer::PageCustomizer(QObject *parent)
    : QObject(parent)
{
}

PageCustomizer::~PageCustomizer() = default;

// Only records the page; every later call that needs a page works on the one last attached.
void PageCustomizer::attach(QWebEnginePage *page)
{
    m_page = page;
}

// The store calls down to value only forward to m_store. What they set is what fillForm later
// sends to the page.
bool PageCustomizer::openDataFile(const QString &path)
{
    return m_store.openDataFile(path);
}

void PageCustomizer::clearValues()
{
    m_store.clearValues();
}

void PageCustomizer::setValue(const QString &key, const QString &value, bool cardData)
{
    m_store.setValue(key, value, cardData);
}

bool PageCustomizer::saveDataFile(const QString &path) const
{
    return m_store.saveDataFile(path);
}

QString PageCustomizer::value(const QString &key) const
{
    return m_store.value(key);
}

// Sends the store's values to the page in the layout the script's apply expects: [plain entries,
// aliases, card entries]. done gets true only when at least one field was filled, and false when
// there is no page or nothing to send. Example: entries (" Mail", "a@x"), ("mail", "b@y") and card
// ("card_num", "1234") give keys[0] = ["mail"] with ["a@x", "b@y"], and keys[1] = ["card_num"]
// with ["1234"].
void PageCustomizer::fillForm(std::function<void(bool filled)> done)
{
    // Values grouped by lower-case key, in write order; card data stays out of the page
    // altogether while protected.
    QList<QString> keys[2];
    QHash<QString, QJsonArray> values[2];
    for (const FormStore::Entry &entry : m_store.entries()) {
        if (entry.cardData && m_cardProtection)
            continue;
        // Keys are trimmed and lower-cased, so differently written entries for one key merge into
        // one list; the script lower-cases field tokens before it looks them up.
        const QString key = entry.key.trimmed().toLower();
        if (key.isEmpty())
            continue;
        // Index 0 holds ordinary values and index 1 holds card data. They travel apart because the
        // script merges card data in only when window.isSecureContext is true.
        const int kind = entry.cardData ? 1 : 0;
        // A key is appended to keys only the first time it is seen, because QHash keeps no order
        // and the value lists must reach the page in write order.
        if (!values[kind].contains(key))
            keys[kind].append(key);
        values[kind][key].append(entry.value);
    }
    // No script runs here. Every key may have been skipped, for example when all entries are
    // protected card data or have blank keys.
    if (!m_page || (keys[0].isEmpty() && keys[1].isEmpty())) {
        if (done)
            done(false);
        return;
    }

    QJsonArray entries[2];
    for (int kind : {0, 1}) {
        for (const QString &key : std::as_const(keys[kind]))
            entries[kind].append(QJsonArray{key, values[kind].value(key)});
    }
    QJsonArray aliases;
    // The aliases go with every call. The script falls back to an alias only when the token itself
    // is not a stored key.
    for (const auto &[token, key] : kFieldAliases)
        aliases.append(QJsonArray{QLatin1String(token), QLatin1String(key)});

    // If the customizer is destroyed before the page answers, done is not called at all.
    QPointer<PageCustomizer> self(this);
    m_page->runJavaScript(scriptWithArguments(kFillFormScript,
                                              QJsonArray{entries[0], aliases, entries[1]}),
                          QWebEngineScript::ApplicationWorld,
                          [self, done = std::move(done)](const QVariant &result) {
                              // A result that is not a number, such as when the script did not
                              // run, converts to 0 and so reports false.
                              if (self && done)
                                  done(result.toInt() > 0);
                          });
}

// done receives the number of elements replaced, or 0 without a page. Each replacement is a link
// to kEnableFlashAddress that opens in the top frame and keeps the element's width and height
// where they can be read.
void PageCustomizer::flashFilter(std::function<void(int replaced)> done)
{
    if (!m_page) {
        if (done)
            done(0);
        return;
    }
    // The '&' characters are removed because the text goes into the page as the link's text and
    // title.
    const QString label = loadResString(1157).remove(QLatin1Char('&')); // "Enable Flash"
    // As in fillForm, done is dropped when the customizer goes before the script's result arrives.
    QPointer<PageCustomizer> self(this);
    m_page->runJavaScript(
        scriptWithArguments(kFlashFilterScript, QJsonArray{label, kEnableFlashAddress}),
        QWebEngineScript::ApplicationWorld,
        [self, done = std::move(done)](const QVariant &result) {
            if (self && done)
                done(result.toInt());
        });
}

// Only a new window the user started is allowed; any other request is refused here.
bool PageCustomizer::popupAllowed(const NewWindowRequest &request)
{
    return request.isUserInitiated();
}

// currentItemIndex counts the entries before the current one. For example, five entries with the
// third current give 2 back and 5 - 2 - 1 = 2 forward. qMax keeps both counts from going below 0.
int PageCustomizer::backCount() const
{
    if (!m_page)
        return 0;
    return qMax(0, m_page->history()->currentItemIndex());
}

int PageCustomizer::forwardCount() const
{
    if (!m_page)
        return 0;
    const QWebEngineHistory *history = m_page->history();
    return qMax(0, history->count() - history->currentItemIndex() - 1);
}

// index counts outward from the current entry starting at 1, so back 1 is the entry just before
// it. With current index 2, back 2 reads item 0. title and url are cleared first, so a false
// return leaves them empty.
bool PageCustomizer::historyElement(bool back, int index, QString &title, QString &url) const
{
    title.clear();
    url.clear();
    // Checking against backCount or forwardCount keeps itemAt inside the history; the validity
    // check below still guards an invalid item.
    if (!m_page || index < 1 || index > (back ? backCount() : forwardCount()))
        return false;
    QWebEngineHistory *history = m_page->history();
    const int current = history->currentItemIndex();
    const QWebEngineHistoryItem item = history->itemAt(back ? current - index : current + index);
    if (!item.isValid())
        return false;
    title = item.title();
    url = item.url().toString();
    return true;
}

// Later historyItem calls read this snapshot, so their indexes stay the same even if the store
// changes, and every age is measured from the same moment.
void PageCustomizer::historyLoad()
{
    m_history = HistoryStore::instance().snapshot();
    m_historyLoadedAt = QDateTime::currentDateTimeUtc();
}

bool PageCustomizer::historyItem(int index, QString &title, QString &url, double &ageDays) const
{
    title.clear();
    url.clear();
    ageDays = 0;
    // Also false after historyRelease or before any historyLoad, since the snapshot is then empty.
    if (index < 0 || index >= m_history.size())
        return false;
    const HistoryStore::Entry &entry = m_history.at(index);
    title = entry.title;
    url = entry.url;
    constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
    // The age is the time from the last visit to the snapshot's moment, in days; for example, 36
    // hours gives 1.5. A visit later than that moment counts as 0 rather than a negative age.
    ageDays = qMax<qint64>(0, entry.lastVisit.msecsTo(m_historyLoadedAt)) / kMsPerDay;
    return true;
}

// Frees the snapshot. Until the next historyLoad, historyItem returns false for every index.
void PageCustomizer::historyRelease()
{
    m_history.clear();
    m_historyLoadedAt = QDateTime();
}
