// What the transport duties' files (tarefas_transporte*.cpp) share: the queue selections
// and commands on the ERP connection, and the conversions of queue columns into layout
// codes. Never included outside app/.
#pragma once

#include <memory>
#include <string>

#include "common/dados.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor::transporte {

inline std::string Carimbo() { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()); }

// 0 production, 1 homologation, anything else production: one key for every document.
inline dfe::TRUViTipoAmbiente Ambiente(const rtl::TMemIniFile& ini) {
  return ini.ReadInteger("WebService", "Ambiente", 0) == 1 ? dfe::taHomologacao
                                                           : dfe::taProducao;
}

// The queue selections: `empresa` 0 is every company.
inline constexpr const char* kEmpresa =
    "(CASE WHEN :empresa = 0 THEN TRUE ELSE empresa = :empresa END)";

inline std::unique_ptr<db::TQuery> Seleciona(const std::string& sql, int empresa) {
  auto q = std::make_unique<db::TQuery>();
  q->SetConnection(&common::Cad().erp);
  q->SetSQL(sql);
  q->ParamByName("empresa").SetAsInteger(empresa);
  q->Open();
  return q;
}

inline std::unique_ptr<db::TQuery> Comando(const std::string& sql) {
  auto q = std::make_unique<db::TQuery>();
  q->SetConnection(&common::Cad().erp);
  q->SetSQL(sql);
  return q;
}

inline int Inteiro(const db::TField& f, int padrao) {
  return rtl::StrToIntDef(rtl::Trim(f.AsString()), padrao);
}

// The layout code of an integer column: two digits when the layout writes two.
inline std::string Codigo(int valor, int digitos) {
  std::string s = std::to_string(valor);
  while (static_cast<int>(s.size()) < digitos) s.insert(0, "0");
  return s;
}

// A code the layout does not define fails the row.
template <class E>
E Converte(E (*conversor)(bool&, const std::string&), const std::string& codigo, const char* campo) {
  bool ok = false;
  const E v = conversor(ok, codigo);
  if (!ok) throw dfe::ERUViDFeException(std::string("Código inválido para ") + campo + ": " + codigo);
  return v;
}

}  // namespace monitor::transporte
