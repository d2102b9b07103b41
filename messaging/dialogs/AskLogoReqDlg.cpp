/*
 * Asks for the country, operator and phone brand an operator logo is meant for. The country and
 * operator lists are filled on the first show, not in the constructor, so preselect() has to be
 * called before that; picking another country refills the operator list. Their entries carry codes
 * as item data, and send() takes the codes from there, not from the shown text. Only a choice that
 * passes its checks is stored and accepts the dialog.
 */
#include "messaging/dialogs/AskLogoReqDlg.h"

#include "resources/ButtonSkin.h"
#include "messaging/dialogs/EnterKeyRule.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QStandardItemModel>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcRecipient, "vantiro.recipient", QtInfoMsg)

constexpr int kCodeRole = Qt::UserRole;

const QString kTitle = QStringLiteral("Vantiro Send Message Manager");
const QString kHeading = QStringLiteral("Operator Logo Sending Error");

DialogLayout recipientLayout()
{
    using namespace ControlStyle;
    auto label = [](const char *text, int x, int y, int w) {
        return ControlEntry{-1, ControlKind::StaticText, QString::fromLatin1(text), x, y, w, 8, None};
    };
    auto list = [](int id, int y) { return ControlEntry{id, ControlKind::DropDownList, {}, 70, y, 114, 12, VScroll}; };
    DialogLayout layout;
    layout.title = QStringLiteral("Specify Recipient Information - Vantiro");
    layout.width = 194;
    layout.height = 103;
    layout.controls = {
        label("Recipient", 10, 10, 58),
        ControlEntry{AskLogoReqDlg::RecipientsLabel, ControlKind::StaticText, {}, 70, 10, 114, 8, None},
        label("Country", 10, 29, 58),
        list(AskLogoReqDlg::CountryList, 27),
        label("Mobile Operator", 10, 46, 58),
        list(AskLogoReqDlg::OperatorList, 44),
        label("Mobile Brand", 10, 63, 58),
        list(AskLogoReqDlg::BrandList, 61),
        ControlEntry{AskLogoReqDlg::SendButton, ControlKind::PictureButton, QStringLiteral("Send"), 40, 82, 50, 14,
                     DefaultButton},
        ControlEntry{AskLogoReqDlg::CancelButton, ControlKind::PictureButton, QStringLiteral("Cancel"), 104, 82, 50,
                     14, None},
    };
    return layout;
}

// The order of a sorted list: letters compared without case and accents, so "Åland
// Islands" stands among the A's.
QString sortKey(const QString &text)
{
    // Compatibility decomposition splits an accented letter into base letter and mark, and
    // dropping the marks leaves the base: "Åland" becomes "aland" after case folding.
    QString key = text.normalized(QString::NormalizationForm_KD);
    key.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return key.toCaseFolded();
}

// Replaces the entries of a sorted list with choices, each carrying its code; entries with
// equal text keep the order given. The list's model takes them in one insertion.
void fillSorted(QComboBox *combo, const QList<GSMChoice> &choices)
{
    // The pointers refer into choices, which has to stay unchanged until the items are built.
    QList<std::pair<QString, const GSMChoice *>> keyed;
    keyed.reserve(choices.size());
    for (const GSMChoice &choice : choices)
        keyed.append({sortKey(choice.text), &choice});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QStandardItem *> items;
    items.reserve(keyed.size());
    for (const auto &[key, choice] : keyed) {
        auto *item = new QStandardItem(choice->text);
        item->setData(choice->code, kCodeRole);
        items.append(item);
    }
    // The cast relies on the combo still having QComboBox's own default model, a
    // QStandardItemModel. The model takes ownership of the items in appendColumn().
    auto *model = static_cast<QStandardItemModel *>(combo->model());
    model->clear();
    if (!items.isEmpty())
        model->appendColumn(items);
}

QString codeOf(const QComboBox *combo)
{
    return combo->currentData(kCodeRole).toString();
}

} // namespace

AskLogoReqDlg::AskLogoReqDlg(QWidget *parent)
    : QDialog(parent)
{
    m_template.build(this, recipientLayout());
    // Keeps the size hint from following the longest entry, as country and operator names vary in
    // length.
    for (int id : {CountryList, OperatorList, BrandList})
        combo(id)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fillSorted(combo(BrandList), {{QStringLiteral("Nokia"), {}}, {QStringLiteral("Sony Ericsson"), {}}});
    // One pick by the user can raise both signals; countryChanged() compares the text with the
    // last one, so the second does nothing.
    connect(combo(CountryList), &QComboBox::currentIndexChanged, this, &AskLogoReqDlg::countryChanged);
    connect(combo(CountryList), &QComboBox::activated, this, &AskLogoReqDlg::countryChanged);
    auto *sendButton = m_template.control<CPictureButton>(SendButton);
    auto *cancelButton = m_template.control<CPictureButton>(CancelButton);
    connect(sendButton, &QPushButton::clicked, this, &AskLogoReqDlg::send);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    EnterKeyRule::install(this);
}

void AskLogoReqDlg::setRecipients(const QString &recipients)
{
    m_template.control<QLabel>(RecipientsLabel)->setText(recipients);
}

void AskLogoReqDlg::preselect(const NetworkCode &network)
{
    m_preselected = network;
}

bool AskLogoReqDlg::isPreselected(const QString &operatorCode) const
{
    // A code that is not in NetworkCode form gives an empty optional, which would match an unset
    // preselection; prepare() therefore calls selectNetwork() only when one is set.
    return NetworkCode::fromText(operatorCode) == m_preselected;
}

// Walks the countries in shown order and looks for the preselected network among the operators of
// each. The check runs on a separate operator list, so the visible one changes only on a match.
// After false, prepare() falls back to the first country.
bool AskLogoReqDlg::selectNetwork()
{
    QComboBox *country = combo(CountryList);
    for (int i = 0; i < country->count(); ++i) {
        QList<GSMChoice> operators;
        m_list.FillOperators(country->itemData(i, kCodeRole).toString(), operators);
        if (std::none_of(operators.cbegin(), operators.cend(), [this](const GSMChoice &o) { return isPreselected(o.code); }))
            continue;
        country->setCurrentIndex(i);
        // Called directly because prepare() blocks the country list's signals.
        fillOperators();
        QComboBox *list = combo(OperatorList);
        // The visible list is sorted, so the position has to be looked up here rather than taken
        // from operators.
        for (int j = 0; j < list->count(); ++j) {
            if (isPreselected(list->itemData(j, kCodeRole).toString())) {
                list->setCurrentIndex(j);
                return true;
            }
        }
    }
    return false;
}

void AskLogoReqDlg::showEvent(QShowEvent *event)
{
    // Later shows skip this and so keep the choices made.
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
    QDialog::showEvent(event);
}

void AskLogoReqDlg::prepare()
{
    combo(BrandList)->setCurrentIndex(0);
    // A failed load is only logged; with no country listed, send() refuses for want of one.
    if (!m_list.Load())
        qCDebug(lcRecipient) << "AskLogoReqDlg :- Data For Mobile Operators Couldnt be arranged";
    QList<GSMChoice> countries;
    if (m_list.FillCountries(countries)) {
        const QSignalBlocker quiet(combo(CountryList));
        fillSorted(combo(CountryList), countries);
    }
    QComboBox *country = combo(CountryList);
    if (country->count() > 0) {
        const QSignalBlocker quiet(country);
        if (!m_preselected || !selectNetwork()) {
            country->setCurrentIndex(0);
            fillOperators();
        }
        // With the signals blocked, the text has to be recorded by hand; otherwise picking the
        // same country again would refill the operators and lose the chosen one.
        m_lastCountryText = country->currentText();
    }
    ButtonSkin::apply(m_template, {SendButton, CancelButton});
}

void AskLogoReqDlg::countryChanged()
{
    const QString text = combo(CountryList)->currentText();
    if (text == m_lastCountryText)
        return;
    if (combo(CountryList)->currentIndex() >= 0)
        fillOperators();
    m_lastCountryText = text;
}

void AskLogoReqDlg::fillOperators()
{
    // A code that no country has leaves the operator list empty.
    QList<GSMChoice> operators;
    m_list.FillOperators(codeOf(combo(CountryList)), operators);
    QComboBox *list = combo(OperatorList);
    fillSorted(list, operators);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

void AskLogoReqDlg::send()
{
    if (combo(CountryList)->currentIndex() < 0)
        return refuse(QStringLiteral("Please specify the country of recipient of this message."), combo(CountryList));
    if (combo(OperatorList)->currentIndex() < 0)
        return refuse(QStringLiteral("Please specify the mobile operator of recipient of this message."),
                      combo(OperatorList));
    const std::optional<NetworkCode> network = NetworkCode::fromText(codeOf(combo(OperatorList)));
    // A code that is not in NetworkCode form is not tested for fit and goes on as it is.
    if (network && !network->fitsLogo())
        return refuse(network->logoRefusal(combo(OperatorList)->currentText()) + QLatin1Char('.'), combo(OperatorList));
    // Stored only after all checks, so a refused attempt leaves the earlier values.
    m_countryCode = codeOf(combo(CountryList));
    m_operatorCode = codeOf(combo(OperatorList));
    m_brand = combo(BrandList)->currentText();
    accept();
}

void AskLogoReqDlg::refuse(const QString &message, QWidget *focus)
{
    m_msgBox.Show(kTitle, kHeading, message, MsgBoxButtons::Ok, MsgBoxPicture::Error);
    // The dialog stays open, with the focus on the list to correct.
    focus->setFocus();
}

QComboBox *AskLogoReqDlg::combo(int id) const
{
    return m_template.control<QComboBox>(id);
}
