#include "fiscal/nfse/providers/eiss_proprio.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kSemTokenEISS = "Token não retornado pelo provedor";

// Accented letters to their base letter, anything else outside printable ASCII (but LF, CR
// and backspace) to a blank: what the system accepts.
std::string SemAcentosEISS(const std::string& texto) {
  std::string s = rtl::RemoveAccents(texto);
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 32 || u > 126) && u != 8 && u != 10 && u != 13) c = ' ';
  }
  return s;
}

// The "message" of an object, or of each object of an array, as X999 errors; false when the
// answer is neither.
bool LerMensagensEISS(const std::string& texto, TNFSeWebserviceResponse& r) {
  const rtl::TJson j = rtl::TJson::Parse(texto);
  const auto ler = [&r](const rtl::TJson& o) {
    if (!o.IsObject()) return;
    const std::string m = o.GetString("message");
    if (!m.empty()) abrasf::AdicionarErro(r, "X999", m);
  };
  if (j.IsObject()) {
    ler(j);
    return true;
  }
  if (!j.IsArray()) return false;
  for (int i = 0; i < j.Count(); ++i) ler(j[static_cast<std::size_t>(i)]);
  return true;
}

}  // namespace

// ---- Writer ----------------------------------------------------------------------------------

bool TNFSeW_eISS::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosTomador& t = n.Tomador;
  int ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(n.DataEmissao, ano, mes, dia);
  rtl::TJson d = rtl::TJson::Object();
  d.Set("MesPrestacao", mes);
  d.Set("AnoPrestacao", ano);
  d.Set("CodigoServico", s.ItemListaServico);
  d.Set("CodigoIbgeMunicipioPrestacao",
        rtl::StrToIntDef(n.Prestador.Endereco.CodigoMunicipio, 0));
  d.Set("Vencimento", rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
  d.Set("ForaDoMunicipio", n.Prestador.Endereco.CodigoMunicipio != t.Endereco.CodigoMunicipio);
  d.Set("Valor", v.ValorServicos);
  d.Set("ValorDeducao", v.ValorDeducoes);
  d.Set("ValorDescontoCondicional", v.DescontoCondicionado);
  d.Set("ValorDescontoIncondicional", v.DescontoIncondicionado);
  d.Set("ValorPis", v.ValorPis);
  d.Set("ValorCofins", v.ValorCofins);
  d.Set("ValorIrrf", v.ValorIr);
  d.Set("ValorInss", v.ValorInss);
  d.Set("ValorCsll", v.ValorCsll);
  d.Set("ValorOutrasRetencoes", v.OutrasRetencoes);
  d.Set("Aliquota", v.Aliquota);
  d.Set("Tributacao", Provider().TributacaoToStr(s.Tributacao));
  d.Set("PercentualIbpt", 0);
  d.Set("Observacoes", n.OutrasInformacoes);
  d.Set("PaisPrestacao", s.CodigoPais);
  d.Set("CodigoArt", n.ConstrucaoCivil.Art);
  d.Set("MatriculaCei", n.ConstrucaoCivil.nCei);
  d.Set("Correlacao", n.IdentificacaoRps.Numero);
  rtl::TJson tomador = rtl::TJson::Object();
  tomador.Set("Ccm", t.IdentificacaoTomador.InscricaoMunicipal);
  rtl::TJson documento = rtl::TJson::Object();
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  documento.Set("Tipo", tipo == tpPF ? "1" : tipo == tpPJforaPais ? "3" : "2");
  documento.Set("Valor", t.IdentificacaoTomador.CpfCnpj);
  tomador.Set("Documento", documento);
  tomador.Set("Nome", t.RazaoSocial);
  tomador.Set("RgIe", t.IdentificacaoTomador.InscricaoEstadual);
  tomador.Set("Telefone", t.Contato.Telefone);
  tomador.Set("Email", t.Contato.Email);
  rtl::TJson endereco = rtl::TJson::Object();
  endereco.Set("Logradouro", t.Endereco.Endereco);
  endereco.Set("Numero", t.Endereco.Numero);
  endereco.Set("Complemento", t.Endereco.Complemento);
  endereco.Set("Bairro", t.Endereco.Bairro);
  endereco.Set("Cep", rtl::StrToIntDef(t.Endereco.CEP, 0));
  endereco.Set("Cidade", t.Endereco.xMunicipio);
  endereco.Set("Estado", t.Endereco.UF);
  endereco.Set("Pais", t.Endereco.xPais);
  tomador.Set("Endereco", endereco);
  d.Set("Tomador", tomador);
  d.Set("TomadorPais", t.Endereco.xPais);
  rtl::TJson itens = rtl::TJson::Array();
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
    rtl::TJson item = rtl::TJson::Object();
    item.Set("Quantidade", it.Quantidade);
    item.Set("ValorUnitario", it.ValorUnitario);
    item.Set("Descricao", it.Descricao);
    itens.Add(item);
  }
  d.Set("Itens", itens);
  rtl::TJson raiz = rtl::TJson::Object();
  raiz.Set("NotaFiscal", d);
  LinhasTxt().Add(SemAcentosEISS(raiz.Dump()));
  return true;
}

// ---- Client ----------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceeISS::Chamar(TMetodo metodo, const std::string& aMSG) {
  metodo_ = metodo;
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceeISS::Recepcionar(const std::string&, const std::string& aMSG) {
  return Chamar(tmRecepcionar, aMSG);
}

std::string TRUViNFSeXWebserviceeISS::GerarToken(const std::string&, const std::string& aMSG) {
  return Chamar(tmGerarToken, aMSG);
}

void TRUViNFSeXWebserviceeISS::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (metodo_ == tmGerarToken) return;
  headers.AddHeader("Authorization", "Bearer " + Owner().WebService().GerarToken.Token);
  headers.AddHeader("Connection", "keep-alive");
  headers.AddHeader("Accept", "*/*");
}

std::string TRUViNFSeXWebserviceeISS::TratarXmlRetornado(const std::string& aXML) {
  const std::string r = TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML);
  const std::string texto = rtl::IsValidUTF8(r) ? r : rtl::Cp1252ToUtf8(r);
  return aspec::TratarRetornoJson(dfe::NormalizarQuebrasLinha(texto));
}

std::string TRUViNFSeXWebserviceeISS::Mascarar(const std::string& resposta) const {
  if (metodo_ != tmGerarToken) return resposta;
  const std::string t = rtl::Trim(resposta);
  return t.empty() || t.front() == '{' ? OcultarCredenciais(t) : "****";
}

void TRUViNFSeXWebserviceeISS::SalvarRetorno(const std::string& aRetorno) {
  TRUViNFSeXWebserviceRest::SalvarRetorno(Mascarar(aRetorno));
}

void TRUViNFSeXWebserviceeISS::SalvarRetornoSoap(const std::string& aRetorno) {
  TRUViNFSeXWebserviceRest::SalvarRetornoSoap(Mascarar(aRetorno));
}

// ---- Provider --------------------------------------------------------------------------------

void TRUViNFSeProvidereISS::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      g.FormatoArqRecibo = g.FormatoArqNota = tfaJson;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.GerarToken = true;
  g.ElementosSecretos.push_back("AccessKey");
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProvidereISS::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_eISS>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProvidereISS::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_eISS>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProvidereISS::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceeISS>(Owner(), metodo,
                                                    URLObrigatoria(metodo) + path_, method_,
                                                    mimeType_);
}

std::string TRUViNFSeProvidereISS::PrepararRpsParaLote(const std::string& xml) {
  return xml + ",";
}

void TRUViNFSeProvidereISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  std::string notas = p.Xml;
  if (!notas.empty()) notas.pop_back();
  const std::string lote = SubstituirQuebraDeLinha("{\"Notas\":[" + notas + "]}", "");
  r.ArquivoEnvio = rtl::EncodeBase64(lote);
  path_ = "/Api/Importacao/NotaFiscal/Prestador";
  mimeType_ = "application/json";
  method_ = "POST";
}

void TRUViNFSeProvidereISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const std::string texto = rtl::Trim(r.ArquivoRetorno);
  if (texto.empty()) return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    if (!LerMensagensEISS(texto, r))
      abrasf::AdicionarErro(r, "X999", "Erro de Conexão: resposta não é um JSON esperado: " +
                                           texto);
  } catch (const rtl::EJsonError& e) {
    abrasf::AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProvidereISS::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  TConfiguracoesNFSe& c = Owner().Configuracoes();
  rtl::TJson j = rtl::TJson::Object();
  j.Set("AccessKey", c.Geral().Emitente().WSChaveAcesso);
  j.Set("Documento", c.Geral().Emitente().CNPJ);
  j.Set("CodigoCidade", std::to_string(c.Geral().CodigoMunicipio()));
  r.ArquivoEnvio = j.Dump();
  path_ = "/Api/Integracao/Token";
  mimeType_ = "application/json";
  method_ = "POST";
}

void TRUViNFSeProvidereISS::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  const std::string texto = rtl::Trim(r.ArquivoRetorno);
  if (texto.empty()) {
    abrasf::AdicionarErro(r, "X999", kSemTokenEISS);
  } else if (texto.front() != '{') {
    r.Token = texto;
  } else {
    try {
      const rtl::TJson j = rtl::TJson::Parse(texto);
      const std::string m = j.GetString("message");
      abrasf::AdicionarErro(r, "X999", m.empty() ? kSemTokenEISS : m);
    } catch (const rtl::EJsonError& e) {
      abrasf::AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
