#include "fiscal/nfse/providers/egoverneiss_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kDotNetEis = "http://tempuri.org/";
constexpr const char* kContratoEis = "http://schemas.datacontract.org/2004/07/";
constexpr const char* kSemRetornoEis = "Ocorreu um erro, sem retorno do provedor";

std::string BooleanoEis(bool v) { return v ? "true" : "false"; }

bool EstrangeiroEis(const std::string& pais) {
  const std::string p = rtl::Trim(pais);
  return !p.empty() && p != "BRASIL";
}

}  // namespace

// ---- Writer ----------------------------------------------------------------------------------

bool TNFSeW_eGoverneISS::GerarXml() {
  using dfe::tcStr;
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  // The service address, else the taker's, all nine values from the same one.
  const TEndereco& e =
      rtl::Trim(n.Servico.Endereco.Endereco).empty() ? t.Endereco : n.Servico.Endereco;
  SetPrefixoPadrao("eis");
  auto raiz = CriarElemento("NotaFiscal");
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  SetPrefixoPadrao("eis1");
  dfe::TRUViXmlNode& r = *raiz;
  const auto texto = [&](const char* tag, int min, int max, int oc, const std::string& valor) {
    Campo(r, tcStr, "#1", tag, min, max, oc, valor);
  };
  const auto valor = [&](const char* tag, int oc, double x) {
    Campo(r, dfe::tcDe2, "#1", tag, 1, 15, oc, x);
  };
  Campo(r, dfe::tcDe4, "#1", "Aliquota", 1, 15, 1, v.Aliquota);
  texto("Atividade", 1, 9, 1, n.Servico.ItemListaServico);
  texto("BairroPrestacaoServico", 1, 60, 1, e.Bairro);
  texto("CEPPrestacaoServico", 8, 8, 1, rtl::OnlyNumber(e.CEP));
  texto("ChaveAutenticacao", 1, 36, 1, ChaveAcesso);
  texto("CidadePrestacaoServico", 1, 100, 1, e.xMunicipio);
  texto("CodObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  texto("CodigoCidadeIBGEPrestacaoServico", 7, 7, 1, e.CodigoMunicipio);
  if (!rtl::Trim(e.Complemento).empty())
    texto("ComplementoPrestacaoServico", 1, 100, 0, e.Complemento);
  if (!n.IdentificacaoRps.Numero.empty())
    Campo(r, dfe::tcDat, "#1", "DataRecibo", 1, 10, 0, n.DataEmissaoRps);
  texto("EnderecoPrestacaoServico", 1, 200, 1, e.Endereco);
  texto("EqptoRecibo", 1, 5, 0, n.EqptoRecibo);
  texto("EstadoPrestacaoServico", 2, 2, 1, e.UF);
  texto("Homologacao", 4, 5, 1, BooleanoEis(n.Producao == snNao));
  texto("InformacoesAdicionais", 1, 2300, 0, n.OutrasInformacoes);
  texto("NotaSubstituida", 1, 10, 0, n.NfseSubstituida);
  texto("NotificarTomadorPorEmail", 4, 5, 1, BooleanoEis(!t.Contato.Email.empty()));
  texto("NumeroCDC", 1, 15, 0, n.ConstrucaoCivil.Art);
  texto("NumeroCei", 1, 15, 0, n.ConstrucaoCivil.nCei);
  texto("NumeroPrestacaoServico", 1, 10, 1, e.Numero);
  texto("NumeroRecibo", 1, 15, 0, n.IdentificacaoRps.Numero);
  texto("PaisPrestacaoServico", 1, 100, 1, e.xPais);
  texto("SemIncidenciaISS", 4, 5, 1, BooleanoEis(EstrangeiroEis(e.xPais)));
  texto("SimplesNacional", 4, 5, 1, BooleanoEis(n.OptanteSimplesNacional == snSim));
  texto("SubstituicaoTributaria", 4, 5, 1, BooleanoEis(v.IssRetido == stRetencao));
  if (!t.IdentificacaoTomador.CpfCnpj.empty()) {
    auto tomador = CriarElemento("Tomador");
    SetPrefixoPadrao("eis2");
    dfe::TRUViXmlNode& g = *tomador;
    const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
    Campo(g, tcStr, "#1", doc.size() < 12 ? "CPF" : "CNPJ", 1, 14, 1, doc);
    const std::string fone = rtl::OnlyNumber(t.Contato.Telefone);
    if (fone.size() == 11 || fone.size() == 10)
      Campo(g, tcStr, "#1", "DDD", 1, 3, 0, fone.substr(0, fone.size() == 11 ? 3 : 2));
    Campo(g, tcStr, "#1", "Email", 1, 120, 0, t.Contato.Email);
    auto endereco = CriarElemento("Endereco");
    dfe::TRUViXmlNode& a = *endereco;
    const TEndereco& te = t.Endereco;
    Campo(a, tcStr, "#1", "Bairro", 1, 50, 1, te.Bairro);
    Campo(a, tcStr, "#1", "CEP", 1, 8, 1, rtl::OnlyNumber(te.CEP));
    Campo(a, tcStr, "#1", "Cidade", 1, 50, 1, te.xMunicipio);
    Campo(a, tcStr, "#1", "CodigoCidadeIBGE", 7, 7, 1, te.CodigoMunicipio);
    Campo(a, tcStr, "#1", "Complemento", 1, 30, 0, te.Complemento);
    Campo(a, tcStr, "#1", "Estado", 2, 2, 1, te.UF);
    Campo(a, tcStr, "#1", "Logradouro", 1, 50, 1, te.Endereco);
    Campo(a, tcStr, "#1", "Numero", 1, 9, 1, te.Numero);
    Campo(a, tcStr, "#1", "Pais", 1, 8, 1, te.xPais);
    Campo(a, tcStr, "#1", "TipoLogradouro", 1, 10, 0, te.TipoLogradouro);
    Anexar(g, std::move(endereco));
    Campo(g, tcStr, "#1", "InscricaoMunicipal", 1, 11, 0,
          t.IdentificacaoTomador.InscricaoMunicipal);
    Campo(g, tcStr, "#1", "Nome", 1, 120, 0, t.RazaoSocial);
    Campo(g, tcStr, "#1", "Telefone", 1, 8, 0,
          fone.size() > 8 ? fone.substr(fone.size() - 8) : fone);
    SetPrefixoPadrao("eis1");
    Anexar(r, std::move(tomador));
  }
  texto("TomadorEstrangeiro", 4, 5, 1, BooleanoEis(EstrangeiroEis(t.Endereco.xPais)));
  valor("Valor", 1, v.ValorServicos);
  valor("ValorCSLL", 0, v.ValorCsll);
  const bool retido = v.tribFed.tpRetPisCofins != trpiscofinscsllNaoRetido;
  valor(retido ? "ValorCOFINS" : "ValorCofinsProprio", 0, v.ValorCofins);
  valor("ValorDeducao", 1, v.ValorDeducoes);
  valor("ValorINSS", 0, v.ValorInss);
  valor("ValorIR", 0, v.ValorIr);
  valor("ValorOutrosImpostos", 0, v.OutrasRetencoes);
  valor(retido ? "ValorPisPasep" : "ValorPisProprio", 0, v.ValorPis);
  valor("ValorRepasse", 0, v.ValorRepasse);
  texto("ClassTrib", 1, 6, 0, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  texto("CodigoNBS", 1, 14, 0, n.Servico.CodigoNBS);
  Campo(r, dfe::tcInt, "#1", "IdLocalIncidencia", 1, 1, 0,
        rtl::StrToIntDef(IdLocalIncidenciaToStr(n.IBSCBS.IdLocalIncidencia), 0));
  texto("IndOperacao", 6, 6, 1, n.IBSCBS.cIndOp);
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- Reader ----------------------------------------------------------------------------------

bool TNFSeR_eGoverneISS::LerXml() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  if (Arquivo().empty()) throw rtl::Exception("Arquivo xml não carregado.");
  CarregarTabServicos(true);
  const bool nfse = Arquivo().find("eis:NotaFiscal") != std::string::npos;
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = nfse ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  bool ok = true;
  if (nfse)
    LerCampoLink();
  else
    ok = LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_eGoverneISS::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  const auto texto = [&](const char* nome) { return Texto(&raiz, nome); };
  const auto numero = [&](const char* nome) { return Decimal(&raiz, nome); };
  n.Producao = texto("Homologacao") == "true" ? snNao : snSim;
  n.OutrasInformacoes = ComQuebras(texto("InformacoesAdicionais"));
  n.Servico.CodigoTributacaoMunicipio = texto("Atividade");
  v.Aliquota = Decimal(&raiz, "Aliquota", dfe::tcDe4);
  v.ValorServicos = numero("Valor");
  v.ValorCsll = numero("ValorCSLL");
  v.ValorCofins = numero("ValorCOFINS");
  v.ValorDeducoes = numero("ValorDeducao");
  v.ValorInss = numero("ValorINSS");
  v.ValorIr = numero("ValorIR");
  v.OutrasRetencoes = numero("ValorOutrosImpostos");
  v.ValorPis = numero("ValorPisPasep");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  TEndereco& pe = n.Prestador.Endereco;
  pe.Endereco = texto("EnderecoPrestacaoServico");
  pe.CEP = texto("CEPPrestacaoServico");
  pe.xMunicipio = texto("CidadePrestacaoServico");
  pe.UF = texto("EstadoPrestacaoServico");
  if (const dfe::TRUViXmlNode* t = Filho(&raiz, "Tomador")) {
    TDadosTomador& d = n.Tomador;
    d.RazaoSocial = Texto(t, "Nome");
    const std::string cnpj = Texto(t, "CNPJ");
    d.IdentificacaoTomador.CpfCnpj = cnpj.empty() ? Texto(t, "CPF") : cnpj;
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
    d.Contato.Email = Texto(t, "Email");
    d.Contato.Telefone = Texto(t, "DDD") + Texto(t, "Telefone");
    if (const dfe::TRUViXmlNode* a = Filho(t, "Endereco")) {
      TEndereco& te = d.Endereco;
      te.Bairro = Texto(a, "Bairro");
      te.CEP = Texto(a, "CEP");
      te.xMunicipio = Texto(a, "Cidade");
      te.Complemento = Texto(a, "Complemento");
      te.UF = Texto(a, "Estado");
      te.Endereco = Texto(a, "Logradouro");
      te.Numero = Texto(a, "Numero");
      te.xPais = Texto(a, "Pais");
      te.TipoLogradouro = Texto(a, "TipoLogradouro");
    }
  }
  if (texto("TomadorEstrangeiro") == "false") n.Tomador.Endereco.xPais = "BRASIL";
  return true;
}

// ---- Client ----------------------------------------------------------------------------------

TRUViNFSeXWebserviceeGoverneISS::TRUViNFSeXWebserviceeGoverneISS(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml") {}

std::string TRUViNFSeXWebserviceeGoverneISS::Operar(const char* operacao,
                                                    const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string op = std::string("tem:") + operacao;
  const std::string contrato(kContratoEis);
  return Executar(std::string(kDotNetEis) + "INotaFiscalEletronicaServico/" + operacao,
                  "<" + op + "><tem:request>" + aMSG + "</tem:request></" + op + ">",
                  TListaTextos{},
                  {"xmlns:tem=\"" + std::string(kDotNetEis) + "\"",
                   "xmlns:eis=\"" + contrato + "Eissnfe.Negocio.WebServices.Mensagem\"",
                   "xmlns:eis1=\"" + contrato + "Eissnfe.Dominio.DataTransferObject.Prestador\"",
                   "xmlns:eis2=\"" + contrato +
                       "Eissnfe.Dominio.DataTransferObject.Contribuinte\""});
}

std::string TRUViNFSeXWebserviceeGoverneISS::Recepcionar(const std::string&,
                                                         const std::string& aMSG) {
  return Operar("RTC_EmitirNFELote", aMSG);
}
std::string TRUViNFSeXWebserviceeGoverneISS::GerarNFSe(const std::string&,
                                                       const std::string& aMSG) {
  return Operar("RTC_EmitirNFE", aMSG);
}
std::string TRUViNFSeXWebserviceeGoverneISS::ConsultarLote(const std::string&,
                                                           const std::string& aMSG) {
  return Operar("RTC_ConsultarLote", aMSG);
}
std::string TRUViNFSeXWebserviceeGoverneISS::ConsultarNFSePorRps(const std::string&,
                                                                 const std::string& aMSG) {
  return Operar("RTC_ConsultarNFE", aMSG);
}
std::string TRUViNFSeXWebserviceeGoverneISS::Cancelar(const std::string&,
                                                      const std::string& aMSG) {
  return Operar("Cancelar", aMSG);
}

std::string TRUViNFSeXWebserviceeGoverneISS::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverPrefixosPadrao(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
}

// ---- Provider --------------------------------------------------------------------------------

void TRUViNFSeProvidereGoverneISS::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  TRUViNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarUnitario = sd.ConsultarLote = sd.ConsultarRps =
      sd.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.ElementosSecretos.push_back("ChaveAutenticacao");
  DefinirTodosNameSpaces("");
  ConfigMsgDados().Prefixo = "eis";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProvidereGoverneISS::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_eGoverneISS>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProvidereGoverneISS::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_eGoverneISS>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProvidereGoverneISS::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceeGoverneISS>(Owner(), metodo,
                                                           URLObrigatoria(metodo));
}

std::string TRUViNFSeProvidereGoverneISS::Chave() const {
  return EscaparValorXml(Owner().Configuracoes().Geral().Emitente().WSChaveAcesso);
}

// The content of eis:NotaFiscal in a bare pair, whatever attributes the root had.
std::string TRUViNFSeProvidereGoverneISS::PrepararRpsParaLote(const std::string& xml) {
  const std::string baixo = rtl::LowerCase(xml);
  const std::size_t abre = baixo.find("<eis:notafiscal");
  const std::size_t inicio = abre == std::string::npos ? abre : xml.find('>', abre);
  const std::size_t fim = baixo.rfind("</eis:notafiscal>");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return xml;
  return "<eis:NotaFiscal>" + xml.substr(inicio + 1, fim - inicio - 1) + "</eis:NotaFiscal>";
}

void TRUViNFSeProvidereGoverneISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                       TNFSeParamsResponse& p) {
  if (r.ModoEnvio != meLoteAssincrono) {
    r.ArquivoEnvio = rtl::StringReplace(p.Xml, "eis:NotaFiscal", "eis:NotaFiscal_RTC",
                                        rtl::rfReplaceAll);
    return;
  }
  const std::string email = EscaparValorXml(
      Owner().Configuracoes().Geral().Emitente().DadosEmitente.Email);
  r.ArquivoEnvio = "<eis:Notas><eis1:ChaveAutenticacao>" + Chave() +
                   "</eis1:ChaveAutenticacao><eis1:EmailContato>" + email +
                   "</eis1:EmailContato><eis1:Notas>" +
                   rtl::StringReplace(p.Xml, "eis:NotaFiscal", "eis1:NotaFiscalLote_RTC_DTO",
                                      rtl::rfReplaceAll) +
                   "</eis1:Notas></eis:Notas>";
}

template <class F>
void TRUViNFSeProvidereGoverneISS::LerResposta(TNFSeWebserviceResponse& r,
                                               const std::string& resultado, F&& ler) {
  if (r.ArquivoRetorno.empty())
    return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const dfe::TRUViXmlNode* raiz = doc.Root();
    if (raiz == nullptr) throw rtl::Exception("resposta sem elemento raiz");
    LerMensagensRetorno(raiz, r, resultado, "");
    r.Sucesso = r.Erros.Count() == 0;
    ler(*raiz);
  } catch (const rtl::Exception& e) {
    abrasf::AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProvidereGoverneISS::LerNotas(const dfe::TRUViXmlNode& raiz,
                                            TNFSeWebserviceResponse& r,
                                            const std::string& resultado,
                                            const std::string& lista, const std::string& item,
                                            const char* codigo, const char* link) {
  const dfe::TRUViXmlNode* res = abrasf::Filho(&raiz, resultado);
  const dfe::TRUViXmlNode* notas = lista.empty() ? res : abrasf::Filho(res, lista);
  for (const dfe::TRUViXmlNode* no : abrasf::Filhos(notas, item)) {
    const std::string erro = abrasf::Texto(no, "MensagemErro");
    if (!erro.empty()) abrasf::AdicionarErro(r, "", erro);
    TNFSeResumoCollectionItem& s = r.Resumos.New();
    s.NumeroNota = abrasf::Texto(no, "Numero");
    s.CodigoVerificacao = abrasf::Texto(no, codigo);
    s.Link = rtl::StringReplace(abrasf::Texto(no, link), "&amp;", "&", rtl::rfReplaceAll);
    r.NumeroNota = s.NumeroNota;
    r.CodigoVerificacao = s.CodigoVerificacao;
    r.Link = s.Link;
  }
  // A note the system refused is a refusal of the request, whatever the header said.
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProvidereGoverneISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  codigoLote_.clear();
  const std::string resultado =
      r.ModoEnvio == meLoteAssincrono ? "RTC_EmitirNFELoteResult" : "RTC_EmitirNFEResult";
  LerResposta(r, resultado, [&](const dfe::TRUViXmlNode& raiz) {
    if (r.Alertas.Count() > 0) {
      const std::string& a = r.Alertas.Items(0).Descricao;
      codigoLote_ = rtl::OnlyNumber(a.size() > 20 ? a.substr(a.size() - 20) : a);
      r.NumeroLote = codigoLote_;
    }
    LerNotas(raiz, r, resultado, "", "NotaFiscalGerada", "Autenticador", "Link");
  });
}

void TRUViNFSeProvidereGoverneISS::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  const std::string codigo = codigoLote_.empty() ? r.NumeroLote : codigoLote_;
  if (codigo.empty()) return abrasf::AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio = "<eis:ChaveAutenticacao>" + Chave() +
                   "</eis:ChaveAutenticacao><eis:CodigoLote>" + EscaparValorXml(codigo) +
                   "</eis:CodigoLote>";
  codigoLote_.clear();
}

void TRUViNFSeProvidereGoverneISS::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerResposta(r, "RTC_ConsultarLoteResult", [&](const dfe::TRUViXmlNode& raiz) {
    LerNotas(raiz, r, "RTC_ConsultarLoteResult", "NotasGeradas", "NotaFiscalLoteGeradaDTO",
             "Autenticador", "Link");
  });
}

void TRUViNFSeProvidereGoverneISS::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty())
    return abrasf::AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = "<eis:ChaveAutenticacao>" + Chave() +
                   "</eis:ChaveAutenticacao><eis:NumeroReciboUnico>" +
                   EscaparValorXml(r.NumeroRps) + "</eis:NumeroReciboUnico>";
}

void TRUViNFSeProvidereGoverneISS::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerResposta(r, "RTC_ConsultarNFEResult", [&](const dfe::TRUViXmlNode& raiz) {
    LerNotas(raiz, r, "RTC_ConsultarNFEResult", "", "NotaFiscalConsultaDTO",
             "CodigoAutenticidade", "LinkNFE");
  });
}

void TRUViNFSeProvidereGoverneISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const std::string& numero = r.InfCancelamento.NumeroNFSe;
  if (numero.empty()) return abrasf::AdicionarErro(r, "X108", "Número da NFSe não informado.");
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  r.ArquivoEnvio = "<eis:ChaveAutenticacao>" + Chave() +
                   "</eis:ChaveAutenticacao><eis:Homologacao>" +
                   (homologacao ? "true" : "false") + "</eis:Homologacao><eis:NumeroNota>" +
                   EscaparValorXml(numero) + "</eis:NumeroNota>";
}

void TRUViNFSeProvidereGoverneISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerResposta(r, "CancelarResult", [](const dfe::TRUViXmlNode&) {});
}

void TRUViNFSeProvidereGoverneISS::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                       TNFSeWebserviceResponse& r,
                                                       const std::string& elementoLista,
                                                       const std::string& elementoMensagem) {
  const dfe::TRUViXmlNode* inicio = raiz;
  if (!elementoMensagem.empty())
    if (const dfe::TRUViXmlNode* g = abrasf::Filho(raiz, elementoMensagem)) inicio = g;
  for (const dfe::TRUViXmlNode* res : abrasf::Filhos(inicio, elementoLista)) {
    if (abrasf::Texto(res, "Erro") != "false") {
      std::string m = abrasf::Texto(res, "MensagemErro");
      if (m.empty()) m = abrasf::Texto(res, "Mensagem");
      abrasf::AdicionarErro(r, "", m.empty() ? kSemRetornoEis : m);
      continue;
    }
    const std::string m = abrasf::Texto(res, "Mensagem");
    if (!m.empty()) abrasf::AdicionarAlerta(r, "", m);
  }
}

}  // namespace nfse
