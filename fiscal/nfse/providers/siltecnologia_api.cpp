#include "fiscal/nfse/providers/siltecnologia_api.h"

#include <cstdio>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::TRUViXmlNode;

const TRUViXmlNode* FilhoSiltecnologia(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoSiltecnologia(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoSiltecnologia(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

rtl::TDateTime DataHoraSiltecnologia(const TRUViXmlNode* no, const char* nome) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(TextoSiltecnologia(no, nome), d) ? d : 0;
}

}  // namespace

// ---- Writer and reader ----------------------------------------------------------------------

void TNFSeW_SilTecnologiaAPIPropria::DefinirOpcoes() {
  TNFSeW_PadraoNacional::DefinirOpcoes();
  GerarIBSCBSNFSe = true;
  NrOcorrtpAmb = -1;
  NrOcorrnNFSe = -1;
}

bool TNFSeW_SilTecnologiaAPIPropria::GerarXml() {
  DefinirOpcoes();
  CarregarTabServicos();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(GerarGrupoNFSe());
  return true;
}

void TNFSeR_SilTecnologiaAPIPropria::LerIniEmitente(const rtl::TMemIniFile& ini) {
  TNFSeR_PadraoNacional::LerIniEmitente(ini);
  TNFSe& n = NFSe();
  const TDadosPessoa& m = n.infNFSe.emit;
  n.Emitente.IdentificacaoPrestador.CpfCnpj = m.Identificacao.CpfCnpj;
  n.Emitente.IdentificacaoPrestador.InscricaoMunicipal = m.Identificacao.InscricaoMunicipal;
  n.Emitente.RazaoSocial = m.RazaoSocial;
  n.Emitente.NomeFantasia = m.NomeFantasia;
  n.Emitente.Endereco = m.Endereco;
  n.Emitente.Contato.Telefone = m.Contato.Telefone;
  n.Emitente.Contato.Email = m.Contato.Email;
}

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebserviceSilTecnologiaAPIPropria::TRUViNFSeXWebserviceSilTecnologiaAPIPropria(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& method,
    std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, method, "text/xml"),
      nameSpace_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::Operacao(const std::string& operacao,
                                                                  const std::string& aMSG) {
  const std::string m = RemoverDeclaracaoXML(aMSG);
  SetMsgOrig(m);
  return Executar("",
                  "<nfse:" + operacao + "><xml><![CDATA[" + m + "]]></xml></nfse:" + operacao + ">",
                  {"return", "Retorno"}, {"xmlns:nfse=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::Direto(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::GerarNFSe(const std::string&,
                                                                   const std::string& aMSG) {
  return Operacao("NotaFiscalNacionalGerar", aMSG);
}

std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::EnviarEvento(const std::string&,
                                                                      const std::string& aMSG) {
  return Operacao(aMSG.find("e105102") != std::string::npos ? "NotaFiscalNacionalSubstituir"
                                                            : "NotaFiscalNacionalCancelar",
                  aMSG);
}

#define QV_SIL_DIRETO(Metodo)                                                              \
  std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::Metodo(const std::string&,       \
                                                                  const std::string& m) {  \
    return Direto(m);                                                                       \
  }
QV_SIL_DIRETO(ConsultarNFSePorRps)
QV_SIL_DIRETO(ConsultarNFSePorChave)
QV_SIL_DIRETO(ConsultarEvento)
QV_SIL_DIRETO(ConsultarDFe)
QV_SIL_DIRETO(ConsultarParam)
QV_SIL_DIRETO(ObterDANFSE)
#undef QV_SIL_DIRETO

std::string TRUViNFSeXWebserviceSilTecnologiaAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) return t;
  if (t.find("&lt;") != std::string::npos) t = DecodificarEntidadesXml(t);
  return dfe::RemoverPrefixosPadrao(RemoverDeclaracaoXML(t));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSilTecnologiaAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  ConfigMsgDados().XmlRps.InfElemento = "infNFSe";
  ConfigMsgDados().XmlRps.DocElemento = "NFSe";
  ConfigMsgDados().EnviarEvento.InfElemento = "infEvento";
  ConfigMsgDados().EnviarEvento.DocElemento = "evento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSilTecnologiaAPIPropria::CriarGravadorXml(TNFSe& n) {
  auto w = TNFSeWClass::Criar<TNFSeW_SilTecnologiaAPIPropria>(*this);
  w->SetNFSe(n);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSilTecnologiaAPIPropria::CriarLeitorXml(TNFSe& n) {
  auto r = TNFSeRClass::Criar<TNFSeR_SilTecnologiaAPIPropria>(*this);
  r->SetNFSe(n);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice>
TRUViNFSeProviderSilTecnologiaAPIPropria::CriarClienteWebService(TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebserviceSilTecnologiaAPIPropria>(
      Owner(), metodo, url + Path(), Method(), NameSpaceServico());
}

std::string TRUViNFSeProviderSilTecnologiaAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                    TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const TConfigAssinar& a = ConfigAssinar();
  const bool assinar =
      (a.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
      (a.RpsGerarNFSe && (r.ModoEnvio == meAutomatico || r.ModoEnvio == meUnitario));
  const std::string lote = GerarListaDps(r, assinar, nullptr);
  if (r.Erros.Count() > 0) return;
  r.ArquivoEnvio = lote;
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::LerMensagensRetorno(
    const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& elementoLista,
    const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* lista = FilhoSiltecnologia(raiz, elementoLista.c_str());
  const TRUViXmlNode* alertas = FilhoSiltecnologia(raiz, "ListaMensagemAlertaRetorno");
  if (lista != nullptr) {
    auto itens = lista->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(lista));
    for (const TRUViXmlNode* m : itens) {
      const std::string codigo = TextoSiltecnologia(m, "codigo");
      const std::string mensagem = TextoSiltecnologia(m, "mensagem");
      const std::string correcao = TextoSiltecnologia(m, "correcao");
      if (codigo.empty() && mensagem.empty()) continue;
      if (mensagem.empty() && correcao.empty()) continue;
      TNFSeEventoCollectionItem& e =
          codigo.find("L000") != std::string::npos ? r.Alertas.New() : r.Erros.New();
      e.Codigo = codigo;
      e.Descricao = mensagem;
      e.Correcao = correcao;
    }
  }
  if (alertas != nullptr) {
    auto itens = alertas->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(alertas));
    for (const TRUViXmlNode* m : itens) {
      if (TextoSiltecnologia(m, "mensagem").empty()) continue;
      TNFSeEventoCollectionItem& e = r.Alertas.New();
      e.Codigo = TextoSiltecnologia(m, "codigo");
      e.Descricao = TextoSiltecnologia(m, "mensagem");
      e.Correcao = TextoSiltecnologia(m, "correcao");
    }
  }
  if (lista != nullptr || alertas != nullptr) return;
  if (const std::string erro = TextoSiltecnologia(raiz, "MensagemErro"); !erro.empty()) {
    TNFSeEventoCollectionItem& e = r.Erros.New();
    e.Codigo = TextoSiltecnologia(raiz, "codigo");
    e.Descricao = erro;
    e.Correcao = TextoSiltecnologia(raiz, "correcao");
  } else if (r.ArquivoRetorno.substr(0, 20).find("<return>") != std::string::npos) {
    Erro(r, "X201", rtl::Trim(raiz->Content()));
  }
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "listaMensagens", "mensagem");
    r.Data = DataHoraSiltecnologia(raiz, "dhRecebimento");
    r.Protocolo = TextoSiltecnologia(raiz, "protocolo");
    r.Situacao = TextoSiltecnologia(raiz, "Status");
    r.NumeroNota = TextoSiltecnologia(raiz, "nNFSe");
    r.Link = TextoSiltecnologia(raiz, "chaveAcesso");
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  if (r.Erros.Count() > 0) return;
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(conf.Geral().Emitente().CNPJ));
  const std::string tagAutor = autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>"
                                                 : "<CPFAutor>" + autor + "</CPFAutor>";
  const std::string codigo = tpEventoToStr(e.tpEvento);
  e.ID = e.chNFSe + (codigo.size() > 1 ? codigo.substr(1) : "");
  e.nPedRegEvento = 1;
  const std::string motivo = "<cMotivo>" + std::to_string(e.cMotivo) + "</cMotivo><xMotivo>" +
                             EscaparValorXml(e.xMotivo) + "</xMotivo>";
  std::string grupo;
  switch (e.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento: grupo = motivo; break;
    case teCancelamentoSubstituicao: {
      char c[16];
      std::snprintf(c, sizeof c, "%02d", e.cMotivo);
      grupo = std::string("<cMotivo>") + c + "</cMotivo><xMotivo>" + EscaparValorXml(e.xMotivo) +
              "</xMotivo><chSubstituta>" + EscaparValorXml(e.chSubstituta) + "</chSubstituta>";
      break;
    }
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario: grupo = "<infRej>" + motivo + "</infRej>"; break;
    default: break;
  }
  const std::string dh =
      rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento) +
      dfe::FusoHorarioDaUF(conf.WebServices().TimeZoneConf(), conf.WebServices().UF(), e.dhEvento);
  const std::string ns = ConfigMsgDados().EnviarEvento.xmlns;
  const std::string versao = ConfigWebServices().VersaoAtrib;
  const std::string id = EscaparValorXml(e.ID);
  const std::string xml =
      "<evento xmlns=\"" + ns + "\" versao=\"" + versao + "\"><infEvento Id=\"EVT" + id +
      "001\"><verAplic>" + EscaparValorXml(e.verAplic) + "</verAplic><ambGer>1</ambGer>"
      "<nSeqEvento>001</nSeqEvento><dhProc>" + dh + "</dhProc><nDFSe>1</nDFSe><pedRegEvento "
      "xmlns=\"" + ns + "\" versao=\"" + versao + "\"><infPedReg Id=\"PRE" + id + "\"><tpAmb>" +
      std::to_string(e.tpAmb) + "</tpAmb><verAplic>" + EscaparValorXml(e.verAplic) +
      "</verAplic><dhEvento>" + dh + "</dhEvento>" + tagAutor + "<chNFSe>" +
      EscaparValorXml(e.chNFSe) + "</chNFSe><" + codigo + "><xDesc>" +
      DescricaoEvento(e.tpEvento, versao) + "</xDesc>" + grupo + "</" + codigo +
      "></infPedReg></pedRegEvento></infEvento></evento>";
  r.ArquivoEnvio = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(xml), "");
  r.PathNome = SalvarArquivoEvento(e.ID + "-pedRegEvento", r.ArquivoEnvio, e.dhEvento);
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) {
  try {
    r.ArquivoEnvio = Owner().SSL().Assinar(r.ArquivoEnvio, "evento", "infEvento", "", "", "",
                                           NomeAtributoId(),
                                           MontarIdAssinatura(r.ArquivoEnvio, "evento", "Id"));
  } catch (const rtl::Exception& e) {
    Erro(r, "X801", std::string("Erro ao Assinar: ") + e.what());
  }
}

void TRUViNFSeProviderSilTecnologiaAPIPropria::TratarRetornoEnviarEvento(
    TNFSeEnviarEventoResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "listaMensagens", "mensagem");
    r.Data = DataHoraSiltecnologia(raiz, "dhRecebimento");
    r.Protocolo = TextoSiltecnologia(raiz, "protocolo");
    r.Situacao = TextoSiltecnologia(raiz, "status");
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
