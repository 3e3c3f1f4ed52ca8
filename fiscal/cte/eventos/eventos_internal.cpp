#include "fiscal/cte/eventos/eventos_internal.h"

#include <variant>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::eventos {

const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}

std::string Texto(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcStr));
}

int Inteiro(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcInt));
}

double Decimal(const dfe::TRUViXmlNode* pai, const std::string& nome, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), tipo));
}

rtl::Currency Moeda(const dfe::TRUViXmlNode* pai, const std::string& nome,
                    dfe::TRUViTipoCampo tipo) {
  return rtl::Currency(Decimal(pai, nome, tipo));
}

rtl::TDateTime Data(const dfe::TRUViXmlNode* pai, const std::string& nome,
                    dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), tipo));
}

rtl::TDateTime DataHora(const dfe::TRUViXmlNode* pai, const std::string& nome,
                        dfe::TFusoLido& fuso) {
  const rtl::TDateTime valor = Data(pai, nome, dfe::tcDatHor);
  fuso.Guardar(valor, dfe::FusoDoTexto(Texto(pai, nome)));
  return valor;
}

int InteiroDeTexto(const std::string& texto) {
  return std::get<int>(*dfe::LerConteudoNumerico(rtl::Trim(texto), dfe::tcInt, false));
}

double LerNumero(const std::string& texto) {
  return std::get<double>(*dfe::LerConteudoNumerico(rtl::Trim(texto), dfe::tcDe10, false));
}

rtl::Currency LerMoeda(const std::string& texto) { return rtl::Currency(LerNumero(texto)); }

rtl::TDateTime LerDataHora(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  if (s.empty() || s == "0") return 0;
  rtl::TDateTime dt = 0;
  if (rtl::TryISO8601ToDate(s, dt)) return dt;
  std::string brasileira = s;
  const std::size_t fimData = brasileira.find(' ');
  for (std::size_t i = 0; i < brasileira.size() && i < fimData; ++i)
    if (brasileira[i] == '-' || brasileira[i] == '.') brasileira[i] = '/';
  return rtl::StrToDateTime(brasileira, rtl::TFormatSettings::Brazil());
}

int64_t LerInteiro(const std::string& texto, int64_t padrao) {
  int64_t v = 0;
  return rtl::TryStrToInt64(rtl::Trim(texto), v) ? v : padrao;
}

}  // namespace cte::eventos
