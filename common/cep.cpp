#include "common/cep.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "common/settings.h"
#include "common/texto.h"
#include "platform/db/query.h"
#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

constexpr const char* kServicoPadrao = "https://viacep.com.br/ws/";

// The record in a state that takes values.
void EmEdicao(db::TDataSet& registro) {
  if (registro.State() != db::dsEdit && registro.State() != db::dsInsert) registro.Edit();
}

// The key the server gave the last insert of this session: the ERP connection's own, so a
// row inserted meanwhile by another machine is never taken for ours.
int UltimaChave(db::TConnection& conexao) {
  db::TQuery q(&conexao);
  q.SetSQL("select last_insert_id() as chave");
  q.Open();
  return q.FieldByName("chave").AsInteger();
}

// The code of the district named `nome` (compared without case), inserted when missing.
int CodigoBairro(const std::string& nome) {
  TCad& cad = Cad();
  db::TQuery q(&cad.erp);
  q.SetSQL("select codigo from bairro where nome = :nome order by codigo limit 1");
  q.ParamByName("nome").SetAsString(nome);
  q.Open();
  if (!q.IsEmpty()) return q.FieldByName("codigo").AsInteger();
  db::TQuery i(&cad.erp);
  i.SetSQL("insert into bairro (nome, empresa, quadrante) values (:nome, :empresa, 0)");
  i.ParamByName("nome").SetAsString(nome);
  i.ParamByName("empresa").SetAsInteger(cad._empresa);
  i.ExecSQL();
  return UltimaChave(cad.erp);
}

// The code of the city of that name and state, inserted with `sigla` when missing.
int CodigoCidade(const std::string& nome, const std::string& uf, const std::string& sigla) {
  TCad& cad = Cad();
  db::TQuery q(&cad.erp);
  q.SetSQL("select codigo from cidade where nome = :nome and uf = :uf order by codigo limit 1");
  q.ParamByName("nome").SetAsString(nome);
  q.ParamByName("uf").SetAsString(uf);
  q.Open();
  if (!q.IsEmpty()) return q.FieldByName("codigo").AsInteger();
  db::TQuery i(&cad.erp);
  i.SetSQL("insert into cidade (nome, uf, sigla, empresa) values (:nome, :uf, :sigla, :empresa)");
  i.ParamByName("nome").SetAsString(nome);
  i.ParamByName("uf").SetAsString(uf);
  i.ParamByName("sigla").SetAsString(sigla);
  i.ParamByName("empresa").SetAsInteger(cad._empresa);
  i.ExecSQL();
  return UltimaChave(cad.erp);
}

void ConsultaEndereco(db::TDataSet& registro, const std::string& cep, const std::string& sufixo) {
  try {
    const std::vector<TEnderecoCEP> enderecos = BuscaEnderecosCEP(cep);
    if (enderecos.empty()) {
      MensagemInformacao("Nenhum Endereço encontrado");
      return;
    }
    const TEnderecoCEP& e = enderecos.front();
    EmEdicao(registro);
    // The service may send the street type apart or inside the street: no leading blank.
    registro.FieldByName("endereco" + sufixo)
        .SetAsString(rtl::Trim(e.Tipo_Logradouro + " " + e.Logradouro));
    if (!e.Complemento.empty())
      registro.FieldByName("complemento" + sufixo).SetAsString(e.Complemento);
    registro.FieldByName("bairro" + sufixo)
        .SetAsInteger(e.Bairro.empty() ? 0 : CodigoBairro(rtl::AnsiUpperCase(e.Bairro)));
    registro.FieldByName("cidade" + sufixo)
        .SetAsInteger(
            CodigoCidade(rtl::AnsiUpperCase(e.Municipio), rtl::UpperCase(e.UF), e.IBGE_Municipio));
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    MensagemAlerta("Falha ao consultar o CEP " + cep + "\r" + "Mensagem: " + e.Message + "\r\r" +
                   "Tente novamente mais tarde.");
  }
}

}  // namespace

std::vector<TEnderecoCEP> BuscaEnderecosCEP(const std::string& cep) {
  const std::string digitos = SoNumeros(cep);
  if (digitos.size() != 8) return {};
  const std::string base = rtl::Trim(Settings().ReadString("cep", "url", kServicoPadrao));
  if (!rtl::StartsText("https://", base))
    throw rtl::Exception("O endereço do serviço de CEP precisa ser https: " + base);

  net::THttpClient http;
  const net::THttpResponse r =
      http.Get(base + (base.back() == '/' ? "" : "/") + digitos + "/json/", OpcoesHttp());
  if (r.Status == 400 || r.Status == 404) return {};  // a CEP the service does not know
  if (r.Status < 200 || r.Status > 299) throw rtl::Exception(r.StatusLine);
  const std::string corpo = rtl::Trim(r.Body);
  if (corpo.empty() || corpo.front() != '{' || FormataJSON(corpo).empty())
    throw rtl::Exception("Resposta inválida do serviço de CEP");
  if (const std::string erro = LeValorJSON("erro", corpo); erro == "true" || erro == "1") return {};

  TEnderecoCEP e;
  e.CEP = LeValorJSON("cep", corpo);
  e.Tipo_Logradouro = LeValorJSON("tipo_logradouro", corpo);
  e.Logradouro = LeValorJSON("logradouro", corpo);
  e.Complemento = LeValorJSON("complemento", corpo);
  e.Bairro = LeValorJSON("bairro", corpo);
  e.Municipio = LeValorJSON("localidade", corpo);
  e.UF = LeValorJSON("uf", corpo);
  e.IBGE_Municipio = LeValorJSON("ibge", corpo);
  if (e.Logradouro.empty() && e.Municipio.empty()) return {};
  return {e};
}

std::string FormataCEP(const std::string& cep) {
  return cep.substr(0, 5) + "-" + (cep.size() > 5 ? cep.substr(5, 3) : "");
}

void BuscaCEP(db::TDataSet& registro, const std::string& cep, bool entrega) {
  db::TQuery& q = Cad().Query(2);
  q.Close();
  q.SetSQL("select * from cep where cep = :cep limit 1");
  q.ParamByName("cep").SetAsString(SoNumeros(cep));
  q.Open();
  const std::string s = entrega ? "_e" : "";
  const bool achou = !q.IsEmpty();
  EmEdicao(registro);
  registro.FieldByName("cidade" + s).SetAsInteger(achou ? q.FieldByName("cidade").AsInteger() : 0);
  registro.FieldByName("bairro" + s).SetAsInteger(achou ? q.FieldByName("bairro").AsInteger() : 0);
  registro.FieldByName("complemento" + s)
      .SetAsString(achou ? q.FieldByName("complemento").AsString() : "");
  registro.FieldByName("endereco" + s).SetAsString(achou ? q.FieldByName("nome").AsString() : "");
  registro.FieldByName("cep" + s).SetAsString(achou ? FormataCEP(q.FieldByName("cep").AsString())
                                                    : "");
  q.Close();
}

void ConsultaEnderecoCEP(db::TDataSet& registro, const std::string& cep) {
  ConsultaEndereco(registro, cep, "");
}

void ConsultaEnderecoEntregaCEP(db::TDataSet& registro, const std::string& cep) {
  ConsultaEndereco(registro, cep, "_e");
}

bool PreencheClienteCNPJ(const rtl::TStringList& dados, db::TDataSet& registro) {
  EmEdicao(registro);
  auto campo = [&](const char* coluna, const char* nome) {
    registro.FieldByName(coluna).SetAsString(dados.Values(nome));
  };
  campo("cnpj", "cnpj");
  campo("razao", "razao");
  if (!dados.Values("nomeFantasia").empty()) campo("fantasia", "nomeFantasia");
  campo("ins_estadual", "ie");
  campo("endereco", "logradouro");
  campo("numero", "numero");
  campo("complemento", "complemento");
  campo("cep", "cep");
  campo("fone1", "fone");
  campo("email", "email");
  registro.FieldByName("cidade").SetAsInteger(
      CodigoCidade(dados.Values("municipio"), dados.Values("uf"), ""));
  registro.FieldByName("bairro").SetAsInteger(CodigoBairro(dados.Values("bairro")));
  return true;
}

}  // namespace common
