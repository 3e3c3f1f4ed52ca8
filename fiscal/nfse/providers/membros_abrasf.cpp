#include "fiscal/nfse/providers/membros_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/strings.h"

namespace nfse {

const TOperacaoMembro kOperacoesABRASFv2[10] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

std::string DecodificarEntidadesRespostas(const std::string& texto) {
  return rtl::StringReplace(DecodificarEntidadesXml(texto), "&", "&amp;", rtl::rfReplaceAll);
}

std::string LimparResposta(const std::string& resposta, unsigned passos) {
  std::string s = (passos & lpUTF8) != 0 ? RemoverDeclaracaoXML(resposta) : resposta;
  s = ConteudoDoElementoBody(s);
  if ((passos & lpQuebras) != 0) s = dfe::NormalizarQuebrasLinha(s);
  if ((passos & lpEntidades) != 0) s = DecodificarEntidadesRespostas(s);
  if ((passos & lpSemDeclaracao) != 0) s = RemoverDeclaracaoXML(s);
  if ((passos & lpDeclaracaoUTF8) != 0) s = ConverterXMLParaUTF8(s);
  if ((passos & lpEspacos) != 0) s = dfe::RemoverEspacosEntreTags(s);
  if ((passos & lpSemPrefixos) != 0) s = dfe::RemoverPrefixosPadrao(s);
  return s;
}

std::string SecaoCDATA(const std::string& texto) {
  return "<![CDATA[" + rtl::StringReplace(texto, "]]>", "]]]]><![CDATA[>", rtl::rfReplaceAll) +
         "]]>";
}

std::string ListaMensagemDaPagina(const std::string& texto) {
  const std::string s = "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
                        EscaparValorXml(DecodificarEntidadesXml(rtl::Trim(texto))) +
                        "</Mensagem><Correcao></Correcao></MensagemRetorno>"
                        "</ListaMensagemRetorno></a>";
  return dfe::NormalizarQuebrasLinha(s);
}

std::string ElementoXml(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}

std::string PedidoCabecalhoDados(const std::string& abre, const std::string& tagCab,
                                 const std::string& tagDados, const std::string& cabecalho,
                                 const std::string& mensagem, TCarga carga) {
  const auto carregar = [carga](const std::string& t) {
    switch (carga) {
      case cgEscapada: return dfe::EscaparMenorMaior(t);
      case cgCDATA: return SecaoCDATA(t);
      default: return t;
    }
  };
  const std::string nome = abre.substr(0, abre.find(' '));
  std::string s = "<" + abre + ">";
  if (!tagCab.empty()) s += ElementoXml(tagCab, carregar(cabecalho));
  return s + ElementoXml(tagDados, carregar(mensagem)) + "</" + nome + ">";
}

std::string NameSpaceDoINI(TRUViNFSeXProvider& p, bool xml) {
  const bool homologacao = p.ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? p.ConfigWebServices().Homologacao : p.ConfigWebServices().Producao;
  return xml ? w.XMLNameSpace : w.NameSpace;
}

void ErroCompNfseIncompleta(TNFSeWebserviceResponse& r, const std::string& elemento,
                            int posicao) {
  abrasf::AdicionarErro(r, "X220",
                        "Elemento " + elemento + " não encontrado na NFS-e " +
                            std::to_string(posicao) + " do retorno (CompNfse).");
}

std::vector<dfe::TRUViXmlNode*> CompNfseDaLista(TRUViNFSeProviderABRASFv2& p,
                                                const dfe::TRUViXmlNode& raiz,
                                                TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
  if (lista == nullptr) {
    abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    return {};
  }
  p.LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
  std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(lista, "CompNfse");
  if (comps.empty()) abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  return comps;
}

std::vector<dfe::TRUViXmlNode*> LerInicioEmissao(TRUViNFSeProviderABRASFv2& p,
                                                 const dfe::TRUViXmlNode& raiz,
                                                 TNFSeEmiteResponse& r,
                                                 dfe::TRUViTipoCampo formatoData) {
  p.LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
  r.Data = abrasf::Data(&raiz, "DataRecebimento", formatoData);
  r.Protocolo = abrasf::Texto(&raiz, "Protocolo");
  if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return {};
  return CompNfseDaLista(p, raiz, r);
}

bool RpsTemIBSCBS(const TIBSCBSDPS& g) {
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

void DefinirMensagensVersao3(TRUViNFSeXProvider& p, const std::string& base) {
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.XmlRps.xmlns = base + "/tipos_v03.xsd";
  m.LoteRps.xmlns = base + "/servico_enviar_lote_rps_envio_v03.xsd";
  m.ConsultarSituacao.xmlns = base + "/servico_consultar_situacao_lote_rps_envio_v03.xsd";
  m.ConsultarLote.xmlns = base + "/servico_consultar_lote_rps_envio_v03.xsd";
  m.ConsultarNFSeRps.xmlns = base + "/servico_consultar_nfse_rps_envio_v03.xsd";
  m.ConsultarNFSe.xmlns = base + "/servico_consultar_nfse_envio_v03.xsd";
  m.ConsultarNFSePorFaixa.xmlns = m.ConsultarNFSe.xmlns;
  m.CancelarNFSe.xmlns = base + "/servico_cancelar_nfse_envio_v03.xsd";
  m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + EscaparValorXml(base) +
                     "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  p.DefinirTodosSchemas("***");
  TConfigSchemas& c = p.ConfigSchemas();
  c.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  c.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
  c.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
  c.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
  c.ConsultarNFSe = "servico_consultar_nfse_envio_v03.xsd";
  c.CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
}

std::string NameSpaceObrigatorio(TRUViNFSeXProvider& p, bool xml) {
  const std::string ns = NameSpaceDoINI(p, xml);
  if (!ns.empty()) return ns;
  const bool homologacao = p.ConfigGeral().Ambiente == dfe::taHomologacao;
  throw ERUViNFSeException("Namespace do provedor não informado: chave " +
                           std::string(homologacao ? "Hom" : "Pro") +
                           (xml ? "XMLNameSpace" : "NameSpace") + " do INI de serviços");
}

std::string SoapActionObrigatoria(TRUViNFSeXProvider& p) {
  const bool homologacao = p.ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? p.ConfigWebServices().Homologacao : p.ConfigWebServices().Producao;
  if (!w.SoapAction.empty()) return w.SoapAction;
  throw ERUViNFSeException("SoapAction do provedor não informada: chave " +
                           std::string(homologacao ? "Hom" : "Pro") +
                           "SoapAction do INI de serviços");
}

const dfe::TRUViXmlNode& CaminhoObrigatorio(const dfe::TRUViXmlNode* no,
                                            std::initializer_list<const char*> passos) {
  std::string caminho = no == nullptr ? "" : no->LocalName();
  for (const char* passo : passos) {
    const dfe::TRUViXmlNode* filho = no == nullptr ? nullptr : no->Childrens().FindAnyNs(passo);
    if (filho == nullptr)
      throw rtl::Exception("Elemento " + std::string(passo) + " não encontrado em " + caminho);
    caminho += "/" + std::string(passo);
    no = filho;
  }
  if (no == nullptr) throw rtl::Exception("Elemento não encontrado");
  return *no;
}

// ---- TRUViNFSeXWebserviceMembro --------------------------------------------------------------

TRUViNFSeXWebserviceMembro::TRUViNFSeXWebserviceMembro(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::span<const TOperacaoMembro> operacoes,
                                                       unsigned limpeza)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      operacoes_(operacoes),
      limpeza_(limpeza) {}

const TOperacaoMembro* TRUViNFSeXWebserviceMembro::Operacao(TMetodo m) const {
  for (const TOperacaoMembro& o : operacoes_)
    if (o.metodo == m) return &o;
  return nullptr;
}

std::string TRUViNFSeXWebserviceMembro::Operar(const TOperacaoMembro& o,
                                               const std::string& aCabecalho,
                                               const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar(Acao(o), Pedido(o, aCabecalho, aMSG), CabecalhoSoap(o), Tags(o), Namespaces());
}

std::string TRUViNFSeXWebserviceMembro::CabecalhoSoap(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceMembro::Tags(const TOperacaoMembro& o) {
  return {"outputXML", o.resposta};
}

std::string TRUViNFSeXWebserviceMembro::TratarXmlRetornado(const std::string& aXML) {
  return LimparResposta(aXML, limpeza_);
}

// A method of the table runs its operation; any other refuses as the base does.
#define QV_MEMBRO(Metodo, Servico)                                                             \
  std::string TRUViNFSeXWebserviceMembro::Metodo(const std::string& aCabecalho,                \
                                                 const std::string& aMSG) {                    \
    if (const TOperacaoMembro* o = Operacao(Servico)) return Operar(*o, aCabecalho, aMSG);     \
    return TRUViNFSeXWebserviceSoap11::Metodo(aCabecalho, aMSG);                               \
  }
QV_MEMBRO(Recepcionar, tmRecepcionar)
QV_MEMBRO(RecepcionarSincrono, tmRecepcionarSincrono)
QV_MEMBRO(GerarNFSe, tmGerar)
QV_MEMBRO(ConsultarSituacao, tmConsultarSituacao)
QV_MEMBRO(ConsultarLote, tmConsultarLote)
QV_MEMBRO(ConsultarNFSePorRps, tmConsultarNFSePorRps)
QV_MEMBRO(ConsultarNFSe, tmConsultarNFSe)
QV_MEMBRO(ConsultarNFSePorFaixa, tmConsultarNFSePorFaixa)
QV_MEMBRO(ConsultarNFSeServicoPrestado, tmConsultarNFSeServicoPrestado)
QV_MEMBRO(ConsultarNFSeServicoTomado, tmConsultarNFSeServicoTomado)
QV_MEMBRO(Cancelar, tmCancelarNFSe)
QV_MEMBRO(SubstituirNFSe, tmSubstituirNFSe)
#undef QV_MEMBRO

}  // namespace nfse
