#include "fiscal/nfse/providers/sigcorp_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kSemDANFSE =
    "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.";

// The date format a FormatoData word pair picks: `mmdd` wins over `ddmm`.
dfe::TRUViTipoCampo FormatoDataSigCorp(const TRUViNFSeXConfigParams& params, const char* ddmm,
                                       const char* mmdd, dfe::TRUViTipoCampo padrao) {
  if (params.ParamTemValor("FormatoData", mmdd)) return dfe::tcDatUSA;
  if (params.ParamTemValor("FormatoData", ddmm)) return dfe::tcDatVcto;
  return padrao;
}

const TWebserviceInfo& AmbienteSigCorp(IRUViNFSeXProvider& p) {
  return p.GetConfigGeral().Ambiente == dfe::taProducao ? p.GetConfigWebServices().Producao
                                                        : p.GetConfigWebServices().Homologacao;
}

// One message object: "Codigo"/"Descricao"/"Complemento", else the lower-case names; nothing
// without a code.
void MensagemJsonSigCorp(const rtl::TJson& m, TNFSeEventoCollection& lista) {
  const auto item = [&](const char* codigo, const char* descricao, const char* correcao) {
    TNFSeEventoCollectionItem& e = lista.New();
    e.Codigo = m.GetString(codigo);
    e.Descricao = m.GetString(descricao);
    e.Correcao = m.GetString(correcao);
  };
  if (!m.GetString("Codigo").empty()) return item("Codigo", "Descricao", "Complemento");
  if (!m.GetString("codigo").empty()) item("codigo", "descricao", "complemento");
}

}  // namespace

bool TratarRespostaDANFSE(TNFSeWebserviceResponse& r,
                          const std::function<void(const rtl::TJson&)>& mensagens) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty()) {
    abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.", "");
    return false;
  }
  // Only a PDF is one: a page or a JSON text kept as the note's DANFSE would stand for it.
  if (rtl::StartsStr("%PDF-", a)) return true;
  if (a.find("\"title\":\"Not Found\",\"status\":404") == std::string::npos) {
    rtl::TJson j;
    bool objeto = false;
    try {
      j = rtl::TJson::Parse(a);
      objeto = j.IsObject();
    } catch (const rtl::EJsonError&) {
      // A page or any other text: no messages of its own, so X214 below.
    }
    if (objeto) {
      try {
        mensagens(j);
      } catch (const rtl::Exception& e) {
        abrasf::AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what(), "");
      }
    }
  }
  if (r.Erros.Count() == 0) abrasf::AdicionarErro(r, "X214", kSemDANFSE, "");
  return false;
}

// ---- Writers --------------------------------------------------------------------------------

void TNFSeW_SigCorp203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

void TNFSeW_SigCorp204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCepTomador = NrOcorrAliquota = 1;
  NrOcorrCodigoPaisTomador = NrOcorrCodigoNBS = -1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  TagTomador = "TomadorServico";
}

TNoXml TNFSeW_SigCorp204::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  Anexar(*e, GerarXmlIBSCBSNFSe());
  return e;
}

TNoXml TNFSeW_SigCorp204::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, 1,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#15", "PisRetido", 1, 1, 0, p.SimNaoToStr(s.Valores.RetidoPis));
  Campo(*e, dfe::tcStr, "#15", "CofinsRetido", 1, 1, 0, p.SimNaoToStr(s.Valores.RetidoCofins));
  Campo(*e, dfe::tcStr, "#15", "CsllRetido", 1, 1, 0, p.SimNaoToStr(s.Valores.RetidoCsll));
  Campo(*e, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, 0,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsável pela Retenção");
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 8, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS);
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  Campo(*e, dfe::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 1,
        rtl::StrToIntDef(p.ExigibilidadeISSToStr(s.ExigibilidadeISS), 0),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, dfe::tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso,
        "Número do Processo");
  Campo(*e, dfe::tcStr, "#32", "cNBS", 1, 9, 0, s.CodigoNBS);
  return e;
}

TNoXml TNFSeW_SigCorp204::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Endereco.Endereco.empty()) return nullptr;
  TNoXml obra = CriarElemento("Obra");
  if (!c.CodigoObra.empty()) {
    Campo(*obra, dfe::tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
    return obra;
  }
  TNoXml end = CriarElemento("EnderecoObra");
  Campo(*end, dfe::tcStr, "#52", "Logradouro", 1, 100, 1, c.Endereco.Endereco);
  Campo(*end, dfe::tcStr, "#53", "Numero", 1, 10, 0, c.Endereco.Numero);
  Campo(*end, dfe::tcStr, "#54", "Bairro", 1, 100, 1, c.Endereco.Bairro);
  Campo(*end, dfe::tcStr, "#55", "Cep", 1, 10, 1, c.Endereco.CEP);
  Anexar(*obra, std::move(end));
  return obra;
}

// ---- Readers --------------------------------------------------------------------------------

rtl::TDateTime TNFSeR_SigCorp203::LerDataEmissao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao",
                  FormatoDataSigCorp(Provider().GetConfigGeral().Params, "NFSeDDMMAAAA",
                                     "NFSeMMDDAAAA", dfe::tcDatHor));
}

rtl::TDateTime TNFSeR_SigCorp203::LerDataEmissaoRps(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao",
                  FormatoDataSigCorp(Provider().GetConfigGeral().Params, "RpsDDMMAAAA",
                                     "RpsMMDDAAAA", dfe::tcDatHor));
}

rtl::TDateTime TNFSeR_SigCorp203::LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHoraCancelamento",
                  FormatoDataSigCorp(Provider().GetConfigGeral().Params, "CancDDMMAAAA",
                                     "CancMMDDAAAA", dfe::tcDatHor));
}

void TNFSeR_SigCorp204::LerInfNfse(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerInfNfse(no);
  const std::string chave = Texto(no, "ChaveAcesso");
  if (!chave.empty()) NFSe().ChaveAcesso = chave;
}

void TNFSeR_SigCorp204::LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(no);
  LerIBSCBSNFSe(no, NFSe().infNFSe.IBSCBS);
}

void TNFSeR_SigCorp204::LerServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TNFSeR_ABRASFv2::LerServico(no);
  if (const dfe::TRUViXmlNode* dados = Filho(s, "tcDadosServico")) s = dados;
  TDadosServico& sv = NFSe().Servico;
  TValores& v = sv.Valores;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  v.RetidoPis = p.StrToSimNao(ok, Texto(s, "PisRetido"));
  v.RetidoCofins = p.StrToSimNao(ok, Texto(s, "CofinsRetido"));
  const std::string nbs = Texto(s, "cNBS");
  if (!nbs.empty()) sv.CodigoNBS = nbs;

  // The vendor's totals: a net value read as 0, or above what the retentions leave, is the
  // computed one; a smaller one read stays.
  if (v.IssRetido == stRetencao) {
    v.ValorIssRetido = v.ValorIss;
    v.ValorIss = 0;
  } else {
    v.ValorIssRetido = 0;
  }
  v.RetencoesFederais =
      v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
  const double u = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                   v.DescontoIncondicionado - v.DescontoCondicionado;
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > u) v.ValorLiquidoNfse = u;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado +
                           v.ValorTaxaTurismo;
}

void TNFSeR_SigCorp204::LerConstrucaoCivil(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* obra = Filho(no, "Obra");
  if (obra == nullptr) return;
  TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  c.CodigoObra = Texto(obra, "CodigoObra");
  c.Art = Texto(obra, "Art");
  // The address beside Obra, as the vendor's documents place it; inside it, as this writer
  // sends it.
  const dfe::TRUViXmlNode* end = Filho(no, "EnderecoObra");
  if (end == nullptr) end = Filho(obra, "EnderecoObra");
  if (end == nullptr) return;
  c.Endereco.Endereco = Texto(end, "Logradouro");
  c.Endereco.Numero = Texto(end, "Numero");
  c.Endereco.Bairro = Texto(end, "Bairro");
  c.Endereco.CEP = Texto(end, "Cep");
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceSigCorp204::NameSpace() const {
  return "xmlns:ws=\"" + EscaparValorXml(AmbienteSigCorp(*Owner().Provider()).NameSpace) + "\"";
}

std::string TRUViNFSeXWebserviceSigCorp204::SoapAction() const {
  const TWebserviceInfo& w = AmbienteSigCorp(*Owner().Provider());
  return (w.SoapAction.empty() ? w.NameSpace : w.SoapAction) + "#";
}

int TRUViNFSeXWebserviceSigCorp204::SubVersao() const {
  return rtl::StrToIntDef(
      Owner().Provider()->GetConfigGeral().Params.ValorParametro("SubVersao"), 0);
}

std::string TRUViNFSeXWebserviceSigCorp204::Operar(const char* operacao, const char* resposta,
                                                   const std::string& aCabecalho,
                                                   const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string op = operacao;
  if (SubVersao() == 1)
    return Executar(SoapAction() + op, PedidoPadraoABRASF2("ws", op, aCabecalho, aMSG),
                    {op + "Response", "outputXML", resposta}, {NameSpace()});
  return Executar(SoapAction() + op,
                  "<ws:" + op + "><xml>" + SecaoCDATA(aMSG) + "</xml></ws:" + op + ">",
                  {op + "Result", resposta}, {NameSpace()});
}

#define QV_SIGCORP_METODO(Metodo, Operacao, Resposta)                                          \
  std::string TRUViNFSeXWebserviceSigCorp204::Metodo(const std::string& aCabecalho,            \
                                                     const std::string& aMSG) {                \
    return Operar(Operacao, Resposta, aCabecalho, aMSG);                                       \
  }
QV_SIGCORP_METODO(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta")
QV_SIGCORP_METODO(RecepcionarSincrono, "RecepcionarLoteRpsSincrono",
                  "EnviarLoteRpsSincronoResposta")
QV_SIGCORP_METODO(GerarNFSe, "GerarNfse", "GerarNfseResposta")
QV_SIGCORP_METODO(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_SIGCORP_METODO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_SIGCORP_METODO(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta")
QV_SIGCORP_METODO(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                  "ConsultarNfseServicoPrestadoResposta")
QV_SIGCORP_METODO(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                  "ConsultarNfseServicoTomadoResposta")
QV_SIGCORP_METODO(Cancelar, "CancelarNfse", "CancelarNfseResposta")
QV_SIGCORP_METODO(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta")
#undef QV_SIGCORP_METODO

std::string TRUViNFSeXWebserviceSigCorp204::ObterDANFSE(const std::string&,
                                                        const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceSigCorp204::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TRUViNFSeXWebserviceMisto1::TratarXmlRetornado(aXML);
  if (s.find("%PDF-") != std::string::npos) return s;
  const std::string texto = rtl::IsValidUTF8(s) ? s : rtl::Cp1252ToUtf8(s);
  return dfe::NormalizarQuebrasLinha(RemoverDeclaracaoXML(DecodificarEntidadesRespostas(texto)));
}

// ---- Providers ------------------------------------------------------------------------------

void TRUViNFSeProviderSigCorp::ConfigurarSigCorp(const char* versao) {
  ConfigGeral().QuebradeLinha = "|";
  ConfigWebServices().VersaoDados = versao;
  ConfigWebServices().VersaoAtrib = versao;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSigCorp::CriarClienteWebService(
    TMetodo metodo) {
  std::string url = URLObrigatoria(metodo);
  std::string mime = "text/xml";
  if (metodo == tmObterDANFSE) {
    ConfigGeral().FormatoArqEnvioSoap = tfaJson;
    mime = "application/json";
    url += path_;
  } else {
    ConfigGeral().FormatoArqEnvioSoap = tfaXml;
    method_ = "POST";
  }
  return std::make_unique<TRUViNFSeXWebserviceSigCorp204>(Owner(), metodo, url, method_, mime);
}

void TRUViNFSeProviderSigCorp::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo != tmObterDANFSE) TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

void TRUViNFSeProviderSigCorp::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty())
    return abrasf::AdicionarErro(r, "X118", "Chave da NFSe não informada.", "");
  // The key becomes one path segment, whatever it holds.
  path_ = "/danfse/" + CodificarParteUrl(r.ChaveNFSe);
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderSigCorp::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  r.Sucesso = false;
  if (!TratarRespostaDANFSE(r, [&](const rtl::TJson& j) { LerMensagensJson(j, r, "Erros"); }))
    return;
  try {
    SalvarPDFNFSe(r.ChaveNFSe, r.ArquivoRetorno);
    r.Sucesso = true;
  } catch (const rtl::Exception& e) {
    abrasf::AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what(), "");
  }
}

void TRUViNFSeProviderSigCorp::LerMensagensJson(const rtl::TJson& json,
                                                TNFSeWebserviceResponse& r,
                                                const std::string& lista) {
  const auto ler = [&](const std::string& nome, TNFSeEventoCollection& destino) {
    const rtl::TJson m = json[nome];
    if (m.IsArray()) {
      for (int i = 0; i < m.Count(); ++i) {
        const rtl::TJson item = m[static_cast<std::size_t>(i)];
        if (!item.IsObject()) throw rtl::Exception("Mensagem que não é um objeto em " + nome);
        MensagemJsonSigCorp(item, destino);
      }
    } else if (m.IsObject()) {
      MensagemJsonSigCorp(m, destino);
    } else if (!m.IsNull()) {
      throw rtl::Exception("Mensagens que não são objeto nem lista em " + nome);
    }
  };
  ler(lista, r.Erros);
  for (const char* nome : {"erros", "erro"})
    if (nome != lista) ler(nome, r.Erros);
  ler("Alertas", r.Alertas);
  ler("alertas", r.Alertas);
}

void TRUViNFSeProviderSigCorp203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  const TRUViNFSeXConfigParams& params = ConfigGeral().Params;
  FpFormatoDataRecebimento = dfe::tcDatUSA;
  FpFormatoDataHora = FormatoDataSigCorp(params, "CancDDMMAAAA", "CancMMDDAAAA", dfe::tcDatHor);
  FpFormatoDataEmissao = FormatoDataSigCorp(params, "NFSeDDMMAAAA", "NFSeMMDDAAAA", dfe::tcDatHor);
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigurarSigCorp("2.03");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSigCorp203, TNFSeW_SigCorp203, TNFSeR_SigCorp203)

void TRUViNFSeProviderSigCorp203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TRetCancelamento& ret = r.RetCancelamento;
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* retorno = abrasf::Filho(&raiz, "RetCancelamento");
    if (retorno == nullptr)
      return abrasf::AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.", "");
    const dfe::TRUViXmlNode* canc = abrasf::Filho(retorno, "NfseCancelamento");
    if (canc == nullptr)
      return abrasf::AdicionarErro(r, "X210", "Nfse do Cancelamento não encontrada.", "");
    const dfe::TRUViXmlNode* conf = abrasf::Filho(abrasf::Filho(canc, "Cancelamento"), "Confirmacao");
    if (conf == nullptr)
      return abrasf::AdicionarErro(r, "X204", "Confirmação do Cancelamento não encontrada.", "");
    ret.DataHora = abrasf::Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    const dfe::TRUViXmlNode* inf =
        abrasf::Filho(abrasf::Filho(conf, "Pedido"), "InfPedidoCancelamento");
    if (inf == nullptr) return;
    ret.Pedido.InfID.ID = abrasf::Atributo(inf, NomeAtributoId());
    ret.Pedido.CodigoCancelamento = abrasf::Texto(inf, "CodigoCancelamento");
    if (const dfe::TRUViXmlNode* ident = abrasf::Filho(inf, "IdentificacaoNfse"))
      abrasf::LerIdentificacaoNfse(*ident, ret.Pedido.IdentificacaoNfse);
  });
}

void TRUViNFSeProviderSigCorp204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  g.ServicosDisponibilizados.ObterDANFSE = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigSchemas().Validar = false;
  ConfigurarSigCorp("2.04");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSigCorp204, TNFSeW_SigCorp204, TNFSeR_SigCorp204)

}  // namespace nfse
