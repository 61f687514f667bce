#include "config/windows/displaypages/display_pages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/windows/screensend/send_save_controls.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

const char* TitleOf(TDisplayPageVariant variant) {
    switch (variant) {
        case TDisplayPageVariant::HighRefresh:
            return "Display parameters (high refresh)";
        case TDisplayPageVariant::Silan:
            return "Display parameters (high refresh, Silan)";
        default:
            return "Display parameters";
    }
}

}  // namespace

TDisplayParameterPageBase::TDisplayParameterPageBase(TDisplayPageVariant variant,
                                                     const TConfigPageContext& context, QWidget* parent)
    : QWidget(parent), variant_(variant), context_(context), presenter_(context.state) {
    lbl_Title = MakeBoldLabel(this);
    rows = new QFormLayout;
    QHBoxLayout* buttons = MakeSendSaveControls(this, btn_Send, btn_Save, lbl_Status, [this](bool save) {
        presenter_.Send(context_.host.ReportWindow(), save);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Title);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(lbl_Status);
}

void TDisplayParameterPageBase::Fill(int screenIndex) {
    lbl_Title->setText(
        Tr(TitleOf(variant_)) + " - " +
        QString::fromStdString(win::_("Screen %d")).replace("%d", QString::number(screenIndex + 1)));
    while (rows->rowCount() > 0)
        rows->removeRow(0);
    for (const auto& [caption, value] : presenter_.Fill(variant_, screenIndex))
        rows->addRow(QString::fromStdString(caption), new QLabel(QString::fromStdString(value), this));
    btn_Send->setEnabled(presenter_.Screen() >= 0);
    btn_Save->setEnabled(presenter_.Screen() >= 0);
}

void TDisplayParameterPageBase::OnSendStatus(win::LParam id) {
    if (const auto text = presenter_.TakeStatus(id)) lbl_Status->setText(QString::fromStdString(*text));
}

TDisplayParameterPages::TDisplayParameterPages(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context) {
    stack_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
}

TDisplayParameterPageBase* TDisplayParameterPages::Shown() const {
    return stack_->count() > 0 ? static_cast<TDisplayParameterPageBase*>(stack_->currentWidget()) : nullptr;
}

void TDisplayParameterPages::InitFrameInfo(int screenIndex) {
    switch (DisplayPageVariant(*context_.state.tx, screenIndex)) {
        case TDisplayPageVariant::Normal:
            if (frm_Display_Parameter == nullptr) {
                frm_Display_Parameter = new Tfrm_Display_Parameter(context_, stack_);
                stack_->addWidget(frm_Display_Parameter);
            }
            frm_Display_Parameter->InitFrameInfo(screenIndex);
            stack_->setCurrentWidget(frm_Display_Parameter);
            break;
        case TDisplayPageVariant::HighRefresh:
            if (frm_Display_Parameter_HR == nullptr) {
                frm_Display_Parameter_HR = new Tfrm_Display_Parameter_HR(context_, stack_);
                stack_->addWidget(frm_Display_Parameter_HR);
            }
            frm_Display_Parameter_HR->InitFrameInfo(screenIndex);
            stack_->setCurrentWidget(frm_Display_Parameter_HR);
            break;
        case TDisplayPageVariant::Silan:
            if (frm_Display_Parameter_Silan == nullptr) {
                frm_Display_Parameter_Silan = new Tfrm_Display_Parameter_Silan(context_, stack_);
                stack_->addWidget(frm_Display_Parameter_Silan);
            }
            frm_Display_Parameter_Silan->InitFrameInfo_Silan(screenIndex);
            stack_->setCurrentWidget(frm_Display_Parameter_Silan);
            break;
        case TDisplayPageVariant::None:
            break;
    }
}

void TDisplayParameterPages::OnSendStatus(win::LParam id) {
    if (TDisplayParameterPageBase* shown = Shown()) shown->OnSendStatus(id);
}

std::unique_ptr<TConfigPage> MakeDisplayParameterPage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<TDisplayParameterPages>(context, parent);
}

}  // namespace kav::cfgwin
