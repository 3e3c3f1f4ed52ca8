#include "app/ws_n8n.h"

#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/texto.h"
#include "platform/db/query.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace {

// "55" and a number without its area code: no mobile can be reached with it.
constexpr std::size_t kMaximoFoneCurto = 10;

std::string Membro(const char* nome, const std::string& valor) {
  return std::string("\"") + nome + "\": \"" + common::EscapaJSON(valor) + "\"";
}

std::string Endereco(const std::string& host, const char* caminho, const char* qual) {
  if (host.empty()) throw EWsN8N(std::string("Host do webhook ") + qual + " não configurado.");
  return "https://" + host + caminho;
}

void MarcaLinha(int codigo, const char* status) {
  common::ExecutaSQL("update whatsap_disparo set status = :status where codigo = :codigo", "E",
                     {{"status", status}, {"codigo", codigo}});
}

bool EhJSON(const std::string& texto) {
  try {
    rtl::TJson::Parse(texto);
    return true;
  } catch (const rtl::EJsonError&) {
    return false;
  }
}

}  // namespace

std::string MontaMensagemWhatsapp(const TMensagemWhatsapp& m) {
  const char* const sep = ",     ";
  std::string s = "{   ";
  s += Membro("tipo", m.tipo) + sep;
  s += Membro("data", rtl::FormatDateTime("yyyy-mm-dd", m.data)) + sep;
  s += Membro("hora", m.hora) + sep;
  s += Membro("cnpj", m.cnpj) + sep;
  s += Membro("instancia", m.instancia) + sep;
  s += Membro("fone_empresa", m.fone_empresa) + sep;
  s += Membro("fone", m.fone) + sep;
  s += Membro("titulo", m.titulo) + sep;
  s += Membro("mensagem", rtl::StringReplace(m.mensagem, "\r\n", "", rtl::rfReplaceAll)) + sep;
  s += Membro("responsavel", m.responsavel) + sep;
  s += Membro("status", m.status) + sep;
  s += "\"nome\":\"";
  s += common::EscapaJSON(m.nome);
  s += "\" }";
  return s;
}

std::string MontaRelatorioErroNota(const std::string& cnpj, const std::string& usuario_sistema,
                                   const std::string& tipo, const std::string& codigo_erro,
                                   const std::string& mensagem_erro) {
  std::string s = "{";
  s += Membro("cnpj", cnpj) + ",";
  s += Membro("usuario_sistema", usuario_sistema) + ",";
  s += Membro("tipo", tipo) + ",";
  s += Membro("codigo_erro", codigo_erro) + ",";
  s += Membro("mensagem_erro", mensagem_erro);
  s += "}";
  return s;
}

void DisparaMensagensWhatsapp(common::TClienteRest& rest, int empresa, const std::string& cnpj,
                              const std::string& responsavel, const std::string& fone_empresa,
                              const std::string& instancia, std::string& resultado) {
  resultado.clear();
  const std::string url = Endereco(common::Settings().HostWebhookWhatsapp(),
                                   "/webhook/whatsap_mensagens", "de mensagens");
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select w.*, cliente.razao as nome, concat('55', cliente.fone2) as fone\n"
      "from whatsap_disparo w\n"
      "left join cliente on cliente.codigo = w.cliente\n"
      "left join parametros on parametros.empresa = w.empresa\n"
      "where w.empresa = :empresa and w.status = 'A'\n"
      "and w.cliente <> coalesce(parametros.clienteterminal, 0)\n"
      "and coalesce(parametros.wa_instancia, '') <> ''\n"
      "and w.data between date_sub(current_date, interval 1 day) and current_date\n"
      "order by w.cliente\n"
      "limit 10");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.Open();
  if (q.IsEmpty()) {
    resultado = "100";
    return;
  }

  std::vector<int> selecionadas, enviadas;
  std::string lote = "[";
  for (q.First(); !q.Eof(); q.Next()) {
    const int codigo = q.FieldByName("codigo").AsInteger();
    selecionadas.push_back(codigo);
    TMensagemWhatsapp m;
    m.fone = common::SoNumeros(q.FieldByName("fone").AsString());
    if (m.fone.size() <= kMaximoFoneCurto) {
      MarcaLinha(codigo, "C");
      continue;
    }
    m.tipo = q.FieldByName("tipo").AsString();
    m.data = q.FieldByName("data").AsDateTime();
    m.hora = q.FieldByName("hora").AsString();
    m.cnpj = common::SoNumeros(cnpj);
    m.instancia = instancia;
    m.fone_empresa = fone_empresa;
    m.titulo = q.FieldByName("titulo").AsString();
    m.mensagem = q.FieldByName("texto").AsString();
    m.responsavel = responsavel;
    m.status = q.FieldByName("status").AsString();
    m.nome = q.FieldByName("nome").AsString();
    lote += (enviadas.empty() ? " " : ", ") + MontaMensagemWhatsapp(m);
    enviadas.push_back(codigo);
  }
  lote += "]";
  q.Close();

  const net::THttpResponse r = common::PostaRest(rest, url, lote, "application/json");
  const std::string json = common::FormataJSON(r.Body);
  if (json.empty())
    throw EWsN8N("Resposta inválida do webhook de mensagens (HTTP " + std::to_string(r.Status) +
                 ").");
  if (common::LeValorJSON("code", json) == "200") {
    for (int codigo : enviadas) MarcaLinha(codigo, "F");
    resultado = "200";
  } else {
    // A refused batch is not retried.
    for (int codigo : selecionadas) MarcaLinha(codigo, "C");
    resultado = json;
  }
}

void ReportaErroNota(common::TClienteRest& rest, const std::string& codigo_erro,
                     const std::string& mensagem_erro, const std::string& tipo,
                     std::string& resultado) {
  resultado.clear();
  const std::string url = Endereco(common::Settings().HostWebhookRelatorio(),
                                   "/webhook-test/trataErroNota", "de relatórios");
  common::TCad& cad = common::Cad();
  const std::string cnpj = common::ExecutaSQL(
      "select cnpj from parametros where empresa = :empresa order by codigo limit 1", "C",
      {{"empresa", cad._empresa}});
  const net::THttpResponse r = common::PostaRest(
      rest, url, MontaRelatorioErroNota(cnpj, cad._nomeusuario, tipo, codigo_erro, mensagem_erro),
      "application/json");
  if (!EhJSON(r.Body))
    throw EWsN8N("Resposta inválida do webhook de relatórios (HTTP " + std::to_string(r.Status) +
                 ").");
  const std::string saida = rtl::Trim(common::LeValorJSON("output", r.Body));
  if (!saida.empty()) {
    resultado = saida;
    return;
  }
  const std::string codigo = rtl::Trim(common::LeValorJSON("code", r.Body));
  if (!codigo.empty())
    common::MensagemFalha("Problemas no acesso da API. COD: " + codigo + "\r" +
                          common::LeValorJSON("message", r.Body));
}

}  // namespace monitor
