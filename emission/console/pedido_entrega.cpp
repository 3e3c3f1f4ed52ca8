#include "emission/console/pedido_entrega.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/console/console_internal.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "platform/db/query.h"
#include "platform/net/http_client.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

using console::kCR;
constexpr const char* kChaveMascarada = "***";

// A JSON string: the text with quotes, backslashes and control characters escaped.
std::string Texto(const std::string& s) {
  std::string r = "\"";
  for (const unsigned char c : s) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* kHex = "0123456789abcdef";
          r += "\\u00";
          r += kHex[c >> 4];
          r += kHex[c & 15];
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

// The shortest decimal form of a number, with a point.
std::string Decimal(long double v) {
  return rtl::StringReplace(rtl::FloatToStr(v, rtl::TFormatSettings::Brazil()), ",", ".",
                            rtl::rfReplaceAll);
}

// A bare member: its text must be a JSON number, or the service could not read the body.
std::string Numero(const std::string& membro, const std::string& texto, int pedido) {
  static const std::regex kNumero(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?)");
  const std::string t = rtl::Trim(texto);
  if (!std::regex_match(t, kNumero))
    throw rtl::Exception("Pedido de entrega não enviado: o campo " + membro + " do pedido " +
                         std::to_string(pedido) + " não é um número (\"" + t + "\").");
  return t;
}

std::string Campo(const db::TDataSet& d, const char* nome) { return d.FieldByName(nome).AsString(); }
std::string SemAcentos(const db::TDataSet& d, const char* nome) {
  return common::RemoveAcentos(Campo(d, nome));
}
std::string Digitos(const db::TDataSet& d, const char* nome) {
  return common::SoNumeros(Campo(d, nome));
}

struct TDados {
  db::TQuery nota{&common::Cad().erp};
  db::TQuery pedido{&common::Cad().erp};
  std::string naturezaItem;
  long double quantidade = 0;
};

// The order's authorised note (nfe_codstatus 100) with its company's key, CNPJ and relay;
// false when there is none.
bool AbreNota(TDados& d, int pedido) {
  d.nota.SetSQL(
      "select nota.codigo, nota.natureza, nota.serie, nota.nota, nota.chave_nfe,\n"
      "  nota.dataemissao, nota.total, nota.totalproduto, parametros.intelipost_chave,\n"
      "  parametros.cnpj, parametros.site1\n"
      "from nota\n"
      "join parametros on parametros.empresa = nota.empresa\n"
      "where nota.tipomovimento = 'PEDIDO' and nota.movimento = :pedido\n"
      "  and nota.nfe_codstatus = 100\n"
      "order by nota.codigo limit 1");
  d.nota.ParamByName("pedido").SetAsInteger(pedido);
  d.nota.Open();
  return !d.nota.IsEmpty();
}

void AbreResto(TDados& d, int pedido) {
  d.quantidade = rtl::StrToFloatDef(
      common::ExecutaSQL("select coalesce(sum(quantidade), 0) from items_pedido where pedido = :p",
                         "C", {{"p", pedido}}),
      0, rtl::TFormatSettings::Brazil());
  d.naturezaItem = common::ExecutaSQL(
      "select natureza from items_nota where cod_nota = :nota order by item limit 1", "C",
      {{"nota", d.nota.FieldByName("codigo").AsInteger()}});
  d.pedido.SetSQL(
      "select p.codigo, p.intelipost_cotacao, p.cliente, p.pesobruto, p.largura, p.altura,\n"
      "  p.comprimento, p.intelipost_idmetodo, p.prazo_entrega,\n"
      "  c.razao, c.email, c.fone1, c.fone2, c.tipo, c.cnpj, c.cpf, c.endereco, c.numero,\n"
      "  c.complemento, c.cep, cid.nome as nomecidade, cid.uf, b.nome as nomebairro,\n"
      "  coalesce(pa.nome, 'Brasil') as nomepais\n"
      "from pedido p\n"
      "left join cliente c on c.codigo = p.cliente\n"
      "left join cidade cid on cid.codigo = c.cidade\n"
      "left join bairro b on b.codigo = c.bairro\n"
      "left join pais pa on pa.codigo = c.pais\n"
      "where p.codigo = :pedido");
  d.pedido.ParamByName("pedido").SetAsInteger(pedido);
  d.pedido.Open();
  if (d.pedido.IsEmpty())
    throw rtl::Exception("Pedido de entrega não enviado: o pedido " + std::to_string(pedido) +
                         " não foi encontrado.");
}

std::string Corpo(const TDados& d, int pedido, const std::string& chave) {
  const db::TQuery& p = d.pedido;
  const db::TQuery& n = d.nota;
  const bool empresa = p.FieldByName("tipo").AsInteger() == 0;
  const std::string volume =
      "{\"shipment_order_volume_number\":" +
      Numero("shipment_order_volume_number", std::to_string(pedido) + "1", pedido) +
      ",\"weight\":" + Decimal(p.FieldByName("pesobruto").AsExtended()) +
      ",\"width\":" + Decimal(p.FieldByName("largura").AsExtended()) +
      ",\"height\":" + Decimal(p.FieldByName("altura").AsExtended()) +
      ",\"length\":" + Decimal(p.FieldByName("comprimento").AsExtended()) +
      ",\"volume_type_code\":" + Texto("BOX") +
      ",\"products_nature\":" + Texto(SemAcentos(n, "natureza")) +
      ",\"products_quantity\":" + Decimal(d.quantidade) +
      ",\"shipment_order_volume_invoice\":{\"invoice_series\":" + Texto(Campo(n, "serie")) +
      ",\"invoice_number\":" + Texto(Campo(n, "nota")) +
      ",\"invoice_key\":" + Texto(Campo(n, "chave_nfe")) +
      ",\"invoice_date\":" +
      Texto(rtl::FormatDateTime("yyyy-mm-dd", n.FieldByName("dataemissao").AsDateTime())) +
      ",\"invoice_total_value\":" + Texto(Decimal(n.FieldByName("total").AsExtended())) +
      ",\"invoice_products_value\":" + Texto(Decimal(n.FieldByName("totalproduto").AsExtended())) +
      ",\"invoice_cfop\":" + Texto(common::RemoveAcentos(d.naturezaItem)) + "}}";
  const std::string metodo = Numero("delivery_method_id", Campo(p, "intelipost_idmetodo"), pedido);
  const std::string cliente =
      "{\"first_name\":" + Texto(SemAcentos(p, "razao")) +
      ",\"last_name\":" + Texto(SemAcentos(p, "razao")) + ",\"email\":" + Texto(Campo(p, "email")) +
      ",\"phone\":" + Texto(Digitos(p, "fone1")) + ",\"cellphone\":" + Texto(Digitos(p, "fone2")) +
      ",\"is_company\":" + (empresa ? "true" : "false") +
      ",\"federal_tax_payer_id\":" + Texto(Digitos(p, empresa ? "cnpj" : "cpf")) +
      ",\"shipping_address\":" + Texto(SemAcentos(p, "endereco")) +
      ",\"shipping_number\":" + Texto(Campo(p, "numero")) +
      ",\"shipping_additional\":" + Texto(SemAcentos(p, "complemento")) +
      ",\"shipping_reference\":" + Texto("") +
      ",\"shipping_quarter\":" + Texto(SemAcentos(p, "nomebairro")) +
      ",\"shipping_city\":" + Texto(SemAcentos(p, "nomecidade")) +
      ",\"shipping_state\":" + Texto(Campo(p, "uf")) +
      ",\"shipping_zip_code\":" + Texto(Digitos(p, "cep")) +
      ",\"shipping_country\":" + Texto(Campo(p, "nomepais")) + ",\"notify\":{\"whatsapp\":true}}";
  const std::string dados =
      "{\"quote_id\":" + Numero("quote_id", Campo(p, "intelipost_cotacao"), pedido) +
      ",\"sales_channel\":" + Texto("ERP") + ",\"scheduled\":false" +
      ",\"order_number\":" + Texto(std::to_string(pedido)) + ",\"delivery_method_id\":" + metodo +
      ",\"delivery_method_external_id\":" + metodo +
      ",\"created\":" + Texto(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now())) +
      ",\"end_customer\":" + cliente +
      ",\"origin_federal_tax_payer_id\":" + Texto(Digitos(n, "cnpj")) +
      ",\"shipment_order_volume_array\":[" + volume + "]" + ",\"estimated_delivery_date\":" +
      Texto(rtl::FormatDateTime(
          "yyyy-mm-dd", rtl::IncDay(rtl::Date(), p.FieldByName("prazo_entrega").AsInteger()))) +
      "}";
  return "{\"metodo\":" + Texto("shipment_order") + ",\"api-key\":" + Texto(chave) +
         ",\"dados\":" + dados + "}";
}

void Registra(int pedido, const std::string& situacao, const std::string& descricao,
              const std::string& envio, const std::string& retorno, const std::string& link = "",
              const std::string& codigo = "") {
  common::ExecutaSQL(
      "insert into intelipost (tipo, datahora, situacao, descricao, movimento, envio, retorno,\n"
      "  link_rastreio, cod_rastreio)\n"
      "values ('PEDIDO', now(), :situacao, :descricao, :movimento, :envio, :retorno, :link,\n"
      "  :codigo)",
      "E",
      {{"situacao", situacao},
       {"descricao", rtl::UTF8Copy(descricao, 1, 255)},
       {"movimento", pedido},
       {"envio", envio},
       {"retorno", retorno},
       {"link", link},
       {"codigo", codigo}});
}

// The answer's content when it is an object holding a non-empty tracking_url.
bool LeSucesso(const std::string& resposta, std::string& link, std::string& codigo,
               std::string& id) {
  const nlohmann::json j = nlohmann::json::parse(resposta, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("content") || !j["content"].is_object())
    return false;
  const nlohmann::json& c = j["content"];
  if (!c.contains("tracking_url") || !c["tracking_url"].is_string() ||
      c["tracking_url"].get<std::string>().empty())
    return false;
  link = c["tracking_url"].get<std::string>();
  if (c.contains("id")) id = c["id"].is_string() ? c["id"].get<std::string>() : c["id"].dump();
  if (c.contains("shipment_order_volume_array") && c["shipment_order_volume_array"].is_array() &&
      !c["shipment_order_volume_array"].empty()) {
    const nlohmann::json& v = c["shipment_order_volume_array"][0];
    if (v.is_object() && v.contains("tracking_code"))
      codigo = v["tracking_code"].is_string() ? v["tracking_code"].get<std::string>()
                                              : v["tracking_code"].dump();
  }
  return true;
}

std::string ListaEnviada(const TDados& d) {
  const db::TQuery& p = d.pedido;
  return std::string("Campos possiveis faltando: ") + kCR + kCR + "Cotação: " +
         Campo(p, "intelipost_cotacao") + kCR + "Nome: " + SemAcentos(p, "razao") + kCR +
         "Email: " + Campo(p, "email") + kCR + "Telefone: " + Digitos(p, "fone1") + kCR +
         "Celular: " + Digitos(p, "fone2") + kCR + "CPF/CNPJ: " +
         Digitos(p, p.FieldByName("tipo").AsInteger() == 0 ? "cnpj" : "cpf") + kCR +
         "Endereço: " + SemAcentos(p, "endereco") + kCR + "Número: " + Campo(p, "numero") + kCR +
         "Adicional: " + SemAcentos(p, "complemento") + kCR + "Bairro: " +
         SemAcentos(p, "nomebairro") + kCR + "Cidade: " + SemAcentos(p, "nomecidade") + kCR +
         "UF: " + Campo(p, "uf") + kCR + "CEP: " + Digitos(p, "cep") + kCR + "País: " +
         Campo(p, "nomepais") + kCR + kCR;
}

}  // namespace

std::string EnviaPedidoEntrega(int pedido) {
  if (!rtl::Trim(common::ExecutaSQL(
                     "select codigo from intelipost where tipo = 'PEDIDO'\n"
                     "  and situacao = 'ENTREGA SOLICITADA' and movimento = :pedido limit 1",
                     "C", {{"pedido", pedido}}))
           .empty()) {
    common::MensagemInformacao("Já existe um Pedido de entrega enviado.");
    return "";
  }
  common::MostraAguarde("Enviando pedido de entrega...");
  struct TFecha {
    ~TFecha() { common::FechaAguarde(); }
  } fecha;

  TDados d;
  if (!AbreNota(d, pedido)) {
    common::MensagemInformacao(std::string("A Nota Fiscal não foi emitida. ") + kCR + kCR +
                               "Para enviar o Pedido de Entrega a Nota Fiscal precisa estar "
                               "autorizada!");
    return "";
  }
  AbreResto(d, pedido);
  const std::string chave = Campo(d.nota, "intelipost_chave");
  const std::string corpo = Corpo(d, pedido, chave);
  // What is stored never carries the key.
  const std::string registrado = Corpo(d, pedido, kChaveMascarada);

  net::THttpRequest pedidoHttp;
  pedidoHttp.Method = "POST";
  pedidoHttp.Url = rtl::Trim(Campo(d.nota, "site1")) + "/index.php";
  pedidoHttp.Headers = {{"Accept", "application/json"},
                        {"Content-Type", "application/x-www-form-urlencoded"}};
  pedidoHttp.Body = corpo;
  net::THttpOptions opcoes = common::OpcoesHttp();
  opcoes.UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  net::THttpClient http;
  const net::THttpResponse resposta = http.Send(pedidoHttp, opcoes);

  if (resposta.Status < 200 || resposta.Status > 299) {
    const std::string erro = resposta.Body.empty() ? resposta.StatusLine : resposta.Body;
    common::MensagemFalha(
        "Atenção ocorreu uma falha ao realizar o pedido de envio no Itelipost. Codigo: " +
        std::to_string(resposta.Status) + " - Mensagem: " + erro);
    Registra(pedido, "ERRO DE ENVIO", erro, registrado, "");
    rtl::Abort();
  }
  std::string link, codigo, id;
  if (LeSucesso(resposta.Body, link, codigo, id)) {
    Registra(pedido, "ENTREGA SOLICITADA", "Operação realizada com sucesso.", registrado,
             resposta.Body, link, codigo);
    return resposta.Body;
  }
  if (resposta.Body.find("shipmentOrder.save.already.existing.order.number") != std::string::npos) {
    common::MensagemFalha("O pedido " + std::to_string(pedido) +
                          " já se encontra em nossos registros! Favor consultar painel.[INTELIPOST]");
    return "";
  }
  Registra(pedido, "ERRO DE ENVIO", "ERRO ao enviar pedido.", registrado, resposta.Body);
  common::MensagemFalha(ListaEnviada(d) + "Retorno[INTELIPOST]: " + resposta.Body);
  return "";
}

void TForm_EnviarNotaEletronica::DisparaPedidoEntrega(int pedido) {
  try {
    const std::string cotacao = common::ExecutaSQL(
        "select intelipost_cotacao from pedido where codigo = :codigo", "C", {{"codigo", pedido}});
    if (rtl::Trim(cotacao).empty()) return;
    const std::string resposta = EnviaPedidoEntrega(pedido);
    if (resposta.empty()) return;
    std::string link, codigo, id;
    LeSucesso(resposta, link, codigo, id);
    common::ExecutaSQL("update pedido set link = :link, intelipost_pedido = :id where codigo = :codigo",
                       "E", {{"link", link}, {"id", id}, {"codigo", pedido}});
    common::MensagemInformacao("Solicitação de entrega disparado para Intelipost com sucesso!");
  } catch (const rtl::EAbort&) {
    // The refusal was shown and recorded; the note stays authorised.
  } catch (const rtl::Exception& e) {
    // No connection, TLS refused, a database error: the note stays authorised.
    common::MensagemFalha(std::string("Problemas na solicitação de entrega para Intelipost. Erro:") +
                          e.what());
  }
}

}  // namespace emission
