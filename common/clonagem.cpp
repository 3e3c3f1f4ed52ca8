#include "common/clonagem.h"

#include <cstdint>
#include <vector>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

bool Mesmo(const db::TField& f, const char* nome) { return rtl::SameText(f.FieldName(), nome); }

}  // namespace

void CopiaCampo(const db::TField& de, db::TField& para) {
  if (de.IsNull()) {
    para.Clear();
    return;
  }
  switch (de.DataType()) {
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftLargeint:
    case db::TFieldType::ftBoolean:
      para.SetAsLargeInt(de.AsLargeInt());
      break;
    case db::TFieldType::ftFloat:
    case db::TFieldType::ftBCD:
      para.SetAsFloat(de.AsFloat());
      break;
    case db::TFieldType::ftDate:
    case db::TFieldType::ftTime:
    case db::TFieldType::ftDateTime:
      para.SetAsDateTime(de.AsDateTime());
      break;
    case db::TFieldType::ftBlob:
      para.SetAsBytes(de.AsBytes());
      break;
    default:
      para.SetAsString(de.AsString());
      break;
  }
}

int ClonaRegistro(const std::string& tabela, const std::string& campoChave,
                  const std::string& valorChave, db::TConnection* conexao, bool mantemChave,
                  const std::string& campoExtra, const std::string& valorExtra, int empresa) {
  try {
    ValidaIdentificadorSQL(tabela);
    ValidaIdentificadorSQL(campoChave);
    if (!campoExtra.empty()) ValidaIdentificadorSQL(campoExtra);
    TCad& cad = Cad();
    db::TConnection& destino = conexao ? *conexao : cad.erp;

    db::TQuery origem(&cad.erp);
    origem.SetSQL("select * from " + tabela + " where " + campoChave + " = :chave" +
                  (campoExtra.empty() ? "" : " and " + campoExtra + " = :extra"));
    origem.ParamByName("chave").SetAsString(valorChave);
    if (!campoExtra.empty()) origem.ParamByName("extra").SetAsString(valorExtra);
    origem.Open();
    if (origem.IsEmpty()) throw rtl::Exception("registro " + valorChave + " não encontrado");

    db::TQuery copia(&destino);
    if (conexao && mantemChave) {
      copia.SetSQL("select " + campoChave + " from " + tabela + " where " + campoChave +
                   " = :chave");
      copia.ParamByName("chave").SetAsString(valorChave);
      copia.Open();
      if (!copia.IsEmpty()) return copia.Fields(0).AsInteger();
      copia.Close();
    }
    copia.SetSQL("select * from " + tabela + " where 1 = 0");
    copia.Open();
    copia.Append();
    const bool chaveCodigo = rtl::SameText(campoChave, "codigo");
    for (int i = 0; i < origem.FieldCount(); ++i) {
      const db::TField& de = origem.Fields(i);
      db::TField* para = copia.FindField(de.FieldName());
      if (!para || de.IsNull() || (chaveCodigo && Mesmo(de, "codigo"))) continue;
      try {
        CopiaCampo(de, *para);
      } catch (const rtl::Exception&) {
        para->Clear();  // the destination refuses this value: the column stays empty
      }
    }
    for (const char* nome : {"nome", "razao"})
      if (db::TField* f = copia.FindField(nome); f && !origem.FieldByName(nome).IsNull())
        f->SetAsString(origem.FieldByName(nome).AsString() + " CLONE");
    if (db::TField* f = copia.FindField("status")) f->SetAsString("A");
    if (db::TField* f = copia.FindField("ativo")) f->SetAsString("S");
    if (db::TField* f = copia.FindField("data")) f->SetAsDateTime(rtl::Date());
    if (db::TField* f = copia.FindField("empresa"); f && empresa > 0) f->SetAsInteger(empresa);

    const bool produto = rtl::SameText(tabela, "produto");
    if (mantemChave) {
      copia.FieldByName(campoChave).SetAsString(valorChave);
    } else if (produto) {
      copia.FieldByName("codigo").SetAsInteger(
          ExecutaSQLInteiro("select codigoproduto from parametros where empresa = :empresa", "C",
                            {{"empresa", cad._empresa}}));
    }
    copia.Post();
    const int chave = copia.FieldByName(campoChave).AsInteger();

    if (produto && !mantemChave) {
      ExecutaSQL("update parametros set codigoproduto = codigoproduto + 1", "E");
      if (cad.parametros.Active()) cad.parametros.Close();
      cad.parametros.Open();
    }
    RegistraLog("CLONADO " + tabela + " " + campoChave + ":" + valorChave, "I");
    return chave;
  } catch (const rtl::Exception& e) {
    throw rtl::Exception("Erro ao clonar " + tabela + "Ero: " + e.Message);
  }
}

void ClonaItens(const std::string& tabela, const std::string& campoMestre, int valorMestre,
                int novoMestre, db::TConnection* conexao, const std::string& campoIgnorado,
                int empresa) {
  ValidaIdentificadorSQL(tabela);
  ValidaIdentificadorSQL(campoMestre);
  TCad& cad = Cad();
  db::TQuery origem(&cad.erp);
  origem.SetSQL("select * from " + tabela + " where " + campoMestre + " = :mestre");
  origem.ParamByName("mestre").SetAsInteger(valorMestre);
  origem.Open();
  db::TQuery copia(conexao ? conexao : &cad.erp);
  copia.SetSQL("select * from " + tabela + " where 1 = 0");
  copia.Open();
  for (origem.First(); !origem.Eof(); origem.Next()) {
    copia.Append();
    for (int i = 0; i < origem.FieldCount(); ++i) {
      const db::TField& de = origem.Fields(i);
      db::TField* para = copia.FindField(de.FieldName());
      if (!para || Mesmo(de, "codigo") ||
          (!campoIgnorado.empty() && rtl::SameText(de.FieldName(), campoIgnorado)))
        continue;
      CopiaCampo(de, *para);
    }
    copia.FieldByName(campoMestre).SetAsInteger(novoMestre);
    if (db::TField* f = copia.FindField("empresa"); f && empresa > 0) f->SetAsInteger(empresa);
    copia.Post();
  }
}

void ClonaItensLista(const std::string& tabela, const std::string& campoMestre,
                     const std::string& lista, int novoMestre, db::TConnection* conexao,
                     const std::string& campoIgnorado, int empresa) {
  ValidaIdentificadorSQL(tabela);
  ValidaIdentificadorSQL(campoMestre);
  const std::vector<int64_t> mestres = ListaCodigos(lista);
  TCad& cad = Cad();
  db::TQuery origem(&cad.erp);
  origem.SetSQL("select * from " + tabela + " where " + campoMestre + " in (" +
                ParametrosLista("m", mestres.size()) + ")");
  for (size_t i = 0; i < mestres.size(); ++i)
    origem.ParamByName("m" + std::to_string(i)).SetAsLargeInt(mestres[i]);
  origem.Open();
  db::TQuery copia(conexao ? conexao : &cad.erp);
  copia.SetSQL("select * from " + tabela + " where 1 = 0");
  copia.Open();
  int item = 0;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    copia.Append();
    for (int i = 0; i < origem.FieldCount(); ++i) {
      const db::TField& de = origem.Fields(i);
      db::TField* para = copia.FindField(de.FieldName());
      if (!para || (!campoIgnorado.empty() && rtl::SameText(de.FieldName(), campoIgnorado)) ||
          (empresa > 0 && Mesmo(de, "codigo")))
        continue;
      CopiaCampo(de, *para);
    }
    copia.FieldByName(campoMestre).SetAsInteger(novoMestre);
    if (db::TField* f = copia.FindField("item")) f->SetAsInteger(++item);
    if (db::TField* f = copia.FindField("empresa"); f && empresa > 0) f->SetAsInteger(empresa);
    copia.Post();
  }
}

}  // namespace common
