#include "fiscal/nfse/providers/bauhaus_proprio.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

void ErroBauhaus(TNFSeWebserviceResponse& r, const std::string& codigo,
                 const std::string& descricao) {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
}

int InteiroBauhaus(const std::string& texto) { return rtl::StrToIntDef(rtl::Trim(texto), 0); }

std::string DataIsoBauhaus(rtl::TDateTime d) {
  return d > 0 ? rtl::FormatDateTime("yyyy-mm-dd", d) : "";
}

rtl::TDateTime LerDataIsoBauhaus(const rtl::TJson& j, const std::string& membro) {
  rtl::TDateTime d = 0;
  const std::string t = j.GetString(membro);
  if (!t.empty() && !rtl::TryISO8601ToDate(t, d)) return 0;
  return d;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Bauhaus::DefinirOpcoes() { TNFSeWClass::DefinirOpcoes(); }

bool TNFSeW_Bauhaus::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  LinhasTxt().Add(GerarJson());
  return true;
}

std::string TNFSeW_Bauhaus::GerarJson() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosTomador& t = n.Tomador;
  rtl::TJson d = rtl::TJson::Object();
  d.Set("MunicipioPrestacao", InteiroBauhaus(s.CodigoMunicipio));
  d.Set("NaturezaOperacao", InteiroBauhaus(NaturezaOperacaoToStr(n.NaturezaOperacao)));
  d.Set("IssRetido", v.IssRetido == stRetencao ? "S" : "N");
  d.Set("Observacoes", n.OutrasInformacoes);
  rtl::TJson atividade = rtl::TJson::Object();
  atividade.Set("Codigo", InteiroBauhaus(s.CodigoTributacaoMunicipio));
  atividade.Set("CodigoCnae", s.CodigoCnae);
  atividade.Set("CodigoLc116", s.ItemListaServico);
  d.Set("Atividade", atividade);
  rtl::TJson prestador = rtl::TJson::Object();
  prestador.Set("InscricaoMunicipal",
                rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  d.Set("Prestador", prestador);
  rtl::TJson tomador = rtl::TJson::Object();
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  tomador.Set("TipoPessoa", tipo == tpPF ? "F" : tipo == tpPJforaPais ? "E" : "J");
  tomador.Set("NrDocumento", t.IdentificacaoTomador.CpfCnpj);
  tomador.Set("RazaoSocial", t.RazaoSocial);
  rtl::TJson endereco = rtl::TJson::Object();
  endereco.Set("Logradouro", t.Endereco.Endereco);
  endereco.Set("Numero", t.Endereco.Numero);
  endereco.Set("Complemento", t.Endereco.Complemento);
  endereco.Set("Bairro", t.Endereco.Bairro);
  endereco.Set("Municipio", InteiroBauhaus(t.Endereco.CodigoMunicipio));
  endereco.Set("Cep", InteiroBauhaus(t.Endereco.CEP));
  tomador.Set("Endereco", endereco);
  rtl::TJson contato = rtl::TJson::Object();
  contato.Set("Telefone", t.Contato.Telefone);
  contato.Set("Email", t.Contato.Email);
  tomador.Set("Contato", contato);
  d.Set("Tomador", tomador);
  rtl::TJson rps = rtl::TJson::Object();
  rps.Set("Numero", InteiroBauhaus(n.IdentificacaoRps.Numero));
  rps.Set("Serie", InteiroBauhaus(n.IdentificacaoRps.Serie));
  rps.Set("Tipo", 1);
  rps.Set("DataEmissao", DataIsoBauhaus(n.DataEmissao));
  d.Set("Rps", rps);
  rtl::TJson servicos = rtl::TJson::Array();
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico[i];
    rtl::TJson o = rtl::TJson::Object();
    o.Set("Unidade", item.Unidade);
    o.Set("Quantidade", item.Quantidade);
    o.Set("Descricao", item.Descricao);
    o.Set("ValorUnitario", item.ValorUnitario);
    servicos.Add(o);
  }
  d.Set("Servicos", servicos);
  rtl::TJson valores = rtl::TJson::Object();
  valores.Set("ValorServicos", v.ValorServicos);
  valores.Set("ValorDeducoes", v.ValorDeducoes);
  valores.Set("ValorOutrasDeducoes", 0);
  valores.Set("ValorPis", v.ValorPis);
  valores.Set("ValorCofins", v.ValorCofins);
  valores.Set("ValorInss", v.ValorInss);
  valores.Set("ValorIr", v.ValorIr);
  valores.Set("ValorCsll", v.ValorCsll);
  valores.Set("OutrasRetencoes", v.OutrasRetencoes);
  valores.Set("DescontoIncondicionado", v.DescontoIncondicionado);
  valores.Set("DescontoCondicionado", v.DescontoCondicionado);
  valores.Set("BaseCalculo", v.BaseCalculo);
  valores.Set("Aliquota", v.Aliquota);
  valores.Set("ValorIss", v.ValorIss);
  valores.Set("ValorLiquidoNota", v.ValorLiquidoNfse);
  valores.Set("ValorTotalTributos", v.ValorTotalTributos);
  valores.Set("ValorCredito", n.ValorCredito);
  valores.Set("ValorTotalNota", v.ValorLiquidoNfse);
  d.Set("Valores", valores);
  rtl::TJson raiz = rtl::TJson::Object();
  raiz.Set("DadosNota", d);
  return raiz.Dump();
}

// ---- Client ---------------------------------------------------------------------------------

void TRUViNFSeXWebserviceBauhaus::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  headers.AddHeader("Authorization", Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz);
}

std::string TRUViNFSeXWebserviceBauhaus::DefinirMsgEnvio(const std::string& message,
                                                         const std::string& soapAction,
                                                         const std::string& soapHeader,
                                                         const TListaTextos& namespaces) {
  const std::string corpo =
      TRUViNFSeXWebserviceRest::DefinirMsgEnvio(message, soapAction, soapHeader, namespaces);
  return rtl::SameText(Method(), "GET") ? "" : corpo;
}

std::string TRUViNFSeXWebserviceBauhaus::TratarXmlRetornado(const std::string& aXML) {
  return aspec::TratarRetornoJson(TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML));
}

std::string TRUViNFSeXWebserviceBauhaus::Chamar(const std::string& msg) {
  SetMsgOrig(msg);
  return Executar("", msg, {}, {});
}

std::string TRUViNFSeXWebserviceBauhaus::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar(aMSG);
}
std::string TRUViNFSeXWebserviceBauhaus::ConsultarNFSePorRps(const std::string&,
                                                             const std::string& aMSG) {
  return Chamar(aMSG);
}
std::string TRUViNFSeXWebserviceBauhaus::ConsultarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar(aMSG);
}
std::string TRUViNFSeXWebserviceBauhaus::Cancelar(const std::string&, const std::string& aMSG) {
  return Chamar(aMSG);
}
std::string TRUViNFSeXWebserviceBauhaus::SubstituirNFSe(const std::string&,
                                                        const std::string& aMSG) {
  return Chamar(aMSG);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderBauhaus::DefinirConfiguracao() {
  DefinirConfiguracaoJson();
  TRUViNFSeXServicosDispobilizados& sd = ConfigGeral().ServicosDisponibilizados;
  sd.EnviarUnitario = sd.ConsultarRps = sd.ConsultarNfse = sd.CancelarNfse = sd.SubstituirNfse =
      true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderBauhaus::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Bauhaus>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderBauhaus::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Bauhaus>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBauhaus::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceBauhaus>(Owner(), metodo,
                                                       UrlDoServico(metodo) + fpPath_, fpMethod_,
                                                       "application/json");
}

bool TRUViNFSeProviderBauhaus::Analisar(TNFSeWebserviceResponse& r, rtl::TJson& objeto) {
  const std::string a = rtl::Trim(r.ArquivoRetorno);
  if (a.empty()) {
    ErroBauhaus(r, "X201", "WebService retornou um XML vazio.");
    return false;
  }
  try {
    objeto = rtl::TJson::Parse(a);
    if (!objeto.IsObject()) throw rtl::Exception("não é um objeto");
  } catch (const rtl::Exception&) {
    // An answer that is not the JSON object of the system is filed with its text.
    aspec::RespostaInvalida(r, a);
    return false;
  }
  aspec::LerMensagens(objeto, r);
  r.Sucesso = r.Erros.Count() == 0;
  return r.Sucesso;
}

void TRUViNFSeProviderBauhaus::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  rtl::TJson o;
  if (!Analisar(r, o)) return;
  const rtl::TJson d = o["DadosNfse"];
  if (!d.IsObject()) return;
  r.NumeroNota = d.GetString("Numero");
  const std::string mensagem = d.GetString("Mensagem");
  if (mensagem.find("AMBIENTE DE TESTE") != std::string::npos) {
    r.NumeroNota.clear();
    aspec::AmbienteDeTeste(r, mensagem);
  }
}

void TRUViNFSeProviderBauhaus::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) {
    ErroBauhaus(r, "X102", "Número do RPS/DPS não informado.");
    return;
  }
  r.ArquivoEnvio = "?NumeroRps=" + CodificarParteUrl(r.NumeroRps);
  fpPath_ = r.ArquivoEnvio;
  fpMethod_ = "GET";
}

void TRUViNFSeProviderBauhaus::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const std::string& numero = r.InfConsultaNFSe.NumeroIniNFSe;
  if (numero.empty()) {
    ErroBauhaus(r, "X108", "Número da NFSe não informado.");
    return;
  }
  r.ArquivoEnvio = "?NumeroNfse=" + CodificarParteUrl(numero);
  fpPath_ = r.ArquivoEnvio;
  fpMethod_ = "GET";
}

std::string TRUViNFSeProviderBauhaus::CorpoCancelamento(const TNFSeCancelaNFSeResponse& r,
                                                       bool substituicao) const {
  const TInfCancelamento& c = r.InfCancelamento;
  rtl::TJson d = rtl::TJson::Object();
  d.Set("Numero", InteiroBauhaus(c.NumeroNFSe));
  if (substituicao) d.Set("Substituta", InteiroBauhaus(c.NumeroNFSeSubst));
  rtl::TJson canc = rtl::TJson::Object();
  canc.Set("Motivo", c.MotCancelamento);
  d.Set("Cancelamento", canc);
  rtl::TJson prestador = rtl::TJson::Object();
  prestador.Set("InscricaoMunicipal",
                InteiroBauhaus(rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun)));
  d.Set("Prestador", prestador);
  rtl::TJson raiz = rtl::TJson::Object();
  raiz.Set("DadosNota", d);
  return raiz.Dump();
}

void TRUViNFSeProviderBauhaus::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    ErroBauhaus(r, "X108", "Número da NFSe não informado.");
    return;
  }
  if (c.MotCancelamento.empty()) {
    ErroBauhaus(r, "X110", "Motivo do Cancelamento não informado.");
    return;
  }
  r.ArquivoEnvio = CorpoCancelamento(r, false);
  fpPath_.clear();
  fpMethod_ = "POST";
}

void TRUViNFSeProviderBauhaus::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    ErroBauhaus(r, "X108", "Número da NFSe não informado.");
    return;
  }
  if (c.NumeroNFSeSubst.empty()) {
    ErroBauhaus(r, "X135", "Número da NFSe Substituta não informado.");
    return;
  }
  if (c.MotCancelamento.empty()) {
    ErroBauhaus(r, "X110", "Motivo do Cancelamento não informado.");
    return;
  }
  r.ArquivoEnvio = CorpoCancelamento(r, true);
  fpPath_.clear();
  fpMethod_ = "POST";
}

void TRUViNFSeProviderBauhaus::LerCancelamento(TNFSeWebserviceResponse& r) {
  rtl::TJson o;
  if (!Analisar(r, o)) return;
  const rtl::TJson d = o["DadosNfse"];
  if (!d.IsObject()) return;
  r.NumeroNota = d.GetString("Numero");
  r.DataCanc = LerDataIsoBauhaus(d, "DataCancelamento");
}

void TRUViNFSeProviderBauhaus::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerCancelamento(r);
}
void TRUViNFSeProviderBauhaus::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  LerCancelamento(r);
}

void TRUViNFSeProviderBauhaus::LerConsulta(TNFSeWebserviceResponse& r) {
  rtl::TJson o;
  if (!Analisar(r, o)) return;
  try {
    const rtl::TJson d = o["DadosNfse"];
    if (!d.IsObject()) return;
    const rtl::TJson rps = d["Rps"];
    const std::string numeroRps = rps.GetString("Numero");
    r.NumeroNota = d.GetString("NumeroNfse");
    r.SerieNota = rps.GetString("Serie");
    r.Data = LerDataIsoBauhaus(d, "DataEmissao");
    r.Link = rtl::StringReplace(d.GetString("LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
    r.Protocolo = d.GetString("CodigoValidacao");
    r.Situacao = d.GetString("SituacaoNfse");
    r.NumeroLote = numeroRps;
    if (r.Situacao == "2") {
      r.DescSituacao = "Cancelada";
      r.DataCanc = LerDataIsoBauhaus(d["Cancelamento"], "Data");
    } else {
      r.DescSituacao = "Normal";
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota =
        numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
    TNotaFiscal& carregada = CarregarNFSeRetornada(nota, r.ArquivoRetorno);
    SalvarArquivoNFSe(carregada);

    const std::string compactado = d.GetString("XmlCompactado");
    if (compactado.empty()) return;
    const TConfiguracoesNFSe& conf = Owner().Configuracoes();
    const std::string id =
        conf.Arquivos().NomeLongoNFSe()
            ? GerarNomeLongoNFSe(
                  conf.WebServices().UFCodigo(), r.Data,
                  rtl::OnlyNumber(carregada.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj), 56,
                  rtl::StrToInt64Def(r.NumeroNota, 0))
            : r.NumeroNota + r.SerieNota;
    const std::string xml = rtl::Decompress(rtl::DecodeBase64(compactado));
    const std::string complNfse =
        dfe::RemoverEspacosEntreTags(ObterConteudoTag(xml, "ComplNfse", true, true));
    if (complNfse.empty()) {
      ErroBauhaus(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(complNfse);
    TConfigGeral& g = ConfigGeral();
    g.FormatoArqNota = tfaXml;
    try {
      SalvarConteudoNFSe(id, complNfse);
    } catch (...) {
      g.FormatoArqNota = tfaJson;
      throw;
    }
    g.FormatoArqNota = tfaJson;
  } catch (const rtl::Exception& e) {
    ErroBauhaus(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderBauhaus::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerConsulta(r);
}

void TRUViNFSeProviderBauhaus::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.tpRetorno == trPDF) return;
  LerConsulta(r);
}

}  // namespace nfse
