#include "fiscal/nfse/providers/api_propria_internal.h"

#include <cstdio>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

std::string TRUViNFSeXWebserviceSoap11APIPropria::EnviarNacional(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

#define QV_SOAP_NACIONAL(Nome)                                                           \
  std::string TRUViNFSeXWebserviceSoap11APIPropria::Nome(const std::string&,             \
                                                         const std::string& aMSG) {      \
    return EnviarNacional(aMSG);                                                         \
  }
QV_SOAP_NACIONAL(ConsultarNFSePorRps)
QV_SOAP_NACIONAL(ConsultarNFSePorChave)
QV_SOAP_NACIONAL(ConsultarEvento)
QV_SOAP_NACIONAL(ConsultarDFe)
QV_SOAP_NACIONAL(ConsultarParam)
QV_SOAP_NACIONAL(ObterDANFSE)
#undef QV_SOAP_NACIONAL

std::string TRUViNFSeXWebserviceSoap11APIPropria::DefinirMsgEnvio(
    const std::string& message, const std::string& soapAction, const std::string& soapHeader,
    const TListaTextos& namespaces) {
  // The national API is REST: an envelope there would be a body it never reads.
  if (!Nacional())
    return TRUViNFSeXWebserviceSoap11::DefinirMsgEnvio(message, soapAction, soapHeader,
                                                       namespaces);
  PrepararHttpClient();
  return rtl::Utf8ToCp1252(message);
}

std::string TRUViNFSeXWebserviceSoap11APIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (!Nacional()) return TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  const std::string texto = rtl::IsValidUTF8(aXML) ? aXML : rtl::Cp1252ToUtf8(aXML);
  return TRUViNFSeXWebservicePadraoNacional::EhJson(texto)
             ? texto
             : TRUViNFSeXWebservicePadraoNacional::ErroNaoJson(texto);
}

namespace api {

using dfe::TRUViXmlNode;

const TRUViXmlNode* Filho(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string Texto(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = Filho(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

rtl::TDateTime DataHora(const TRUViXmlNode* no, const char* nome) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(Texto(no, nome), d) ? d : 0;
}

void Erro(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& descricao,
          const std::string& correcao) {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = correcao;
}

void Alerta(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& descricao,
            const std::string& correcao) {
  TNFSeEventoCollectionItem& e = r.Alertas.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = correcao;
}

namespace {

void IncluirMensagem(const TRUViXmlNode* item, TNFSeWebserviceResponse& r,
                     const TNomesMensagem& n) {
  const std::string codigo = Texto(item, n.codigo);
  const std::string texto = Texto(item, n.texto);
  if (codigo.empty() && texto.empty()) return;
  const std::string correcao = Texto(item, n.correcao);
  if (texto.empty() && correcao.empty()) return;
  if (codigo.find("L000") != std::string::npos)
    Alerta(r, codigo, texto, correcao);
  else
    Erro(r, codigo, texto, correcao);
}

}  // namespace

bool LerListaMensagens(const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, const char* lista,
                       const char* item, const TNomesMensagem& nomes) {
  const TRUViXmlNode* l = Filho(raiz, lista);
  if (l == nullptr) return false;
  bool algum = false;
  for (const TRUViXmlNode* f : l->Childrens().FindAllAnyNs(item)) {
    algum = true;
    IncluirMensagem(f, r, nomes);
  }
  if (!algum) IncluirMensagem(l, r, nomes);
  return true;
}

bool LerListaAlertas(const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, const char* lista,
                     const char* item, const TNomesMensagem& nomes) {
  const TRUViXmlNode* l = Filho(raiz, lista);
  if (l == nullptr) return false;
  bool algum = false;
  for (const TRUViXmlNode* f : l->Childrens().FindAllAnyNs(item)) {
    algum = true;
    const std::string texto = Texto(f, nomes.texto);
    if (!texto.empty()) Alerta(r, Texto(f, nomes.codigo), texto, Texto(f, nomes.correcao));
  }
  if (!algum) {
    const std::string texto = Texto(l, nomes.texto);
    if (!texto.empty()) Alerta(r, Texto(l, nomes.codigo), texto, Texto(l, nomes.correcao));
  }
  return true;
}

std::string SemDeclaracoes(std::string texto) {
  for (std::size_t i = texto.find("<?xml"); i != std::string::npos; i = texto.find("<?xml", i)) {
    const std::size_t f = texto.find("?>", i);
    if (f == std::string::npos) break;
    texto.erase(i, f + 2 - i);
  }
  return texto;
}

std::string CData(const std::string& texto) {
  return "<![CDATA[" + rtl::StringReplace(texto, "]]>", "]]]]><![CDATA[>", rtl::rfReplaceAll) +
         "]]>";
}

bool GerarEventoNacional(TRUViNFSeProviderPadraoNacional& p, TRUViNFSeX& owner,
                         TNFSeEnviarEventoResponse& r,
                         const TFormaEvento& forma) {
  TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) {
    Erro(r, "X004", "Nenhum Evento adicionado ao componente");
    return false;
  }
  TConfiguracoesNFSe& conf = owner.Configuracoes();
  const std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(conf.Geral().Emitente().CNPJ));
  const std::string tagAutor = autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>"
                                                 : "<CPFAutor>" + autor + "</CPFAutor>";
  const std::string codigo = tpEventoToStr(e.tpEvento);
  const std::string digitos = rtl::OnlyNumber(codigo);
  char seq[16];
  std::snprintf(seq, sizeof seq, "%03d", e.nPedRegEvento);
  const std::string idPedido = e.chNFSe + digitos;
  const std::string idEvento = idPedido + seq;
  const std::string parte =
      e.chNFSe.size() > forma.inicioNDFSe ? e.chNFSe.substr(forma.inicioNDFSe, forma.tamanhoNDFSe)
                                          : "";
  const int nDFSe = forma.nDFSeEstrito ? rtl::StrToInt(parte) : rtl::StrToIntDef(parte, 0);

  const std::string motivo = "<cMotivo>" + std::to_string(e.cMotivo) + "</cMotivo><xMotivo>" +
                             EscaparValorXml(e.xMotivo) + "</xMotivo>";
  std::string detalhe;
  switch (e.tpEvento) {
    case teCancelamento: detalhe = motivo; break;
    case teAnaliseParaCancelamento:
      if (forma.detalheCompleto) detalhe = motivo;
      break;
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario:
      if (forma.detalheCompleto) detalhe = "<infRej>" + motivo + "</infRej>";
      break;
    case teCancelamentoSubstituicao: {
      char c[16];
      std::snprintf(c, sizeof c, "%02d", e.cMotivo);
      detalhe = std::string("<cMotivo>") + c + "</cMotivo><xMotivo>" + EscaparValorXml(e.xMotivo) +
                "</xMotivo><chSubstituta>" + EscaparValorXml(e.chSubstituta) + "</chSubstituta>";
      break;
    }
    default: break;
  }
  const std::string dh =
      rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento) +
      dfe::FusoHorarioDaUF(conf.WebServices().TimeZoneConf(), conf.WebServices().UF(), e.dhEvento);
  const std::string ns = NFSeNacionalNamespace;
  const std::string versao = p.ConfigWebServices().VersaoAtrib;
  const std::string ambGer = forma.ambGer.empty() ? std::to_string(e.tpAmb) : forma.ambGer;
  const std::string xml =
      "<evento xmlns=\"" + ns + "\" versao=\"" + forma.versaoEvento + "\"><infEvento Id=\"EVT" +
      EscaparValorXml(idEvento) + "\"><verAplic>" + EscaparValorXml(e.verAplic) +
      "</verAplic><ambGer>" + ambGer + "</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + dh +
      "</dhProc><nDFSe>" + std::to_string(nDFSe) + "</nDFSe><pedRegEvento" +
      (forma.pedRegComNamespace ? " xmlns=\"" + ns + "\"" : std::string()) + " versao=\"" +
      versao + "\"><infPedReg Id=\"PRE" + EscaparValorXml(idPedido) + "\"><tpAmb>" +
      std::to_string(e.tpAmb) + "</tpAmb><verAplic>" + EscaparValorXml(e.verAplic) +
      "</verAplic><dhEvento>" + dh + "</dhEvento>" + tagAutor + "<chNFSe>" +
      EscaparValorXml(e.chNFSe) + "</chNFSe><" + codigo + "><xDesc>" +
      EscaparValorXml(tpEventoDescricao(e.tpEvento)) + "</xDesc>" + detalhe + "</" + codigo +
      "></infPedReg></pedRegEvento></infEvento></evento>";
  r.ArquivoEnvio = p.SubstituirQuebraDeLinha(ConverterXMLParaUTF8(xml), "");
  p.SetChave(e.chNFSe);
  e.ID = forma.nomeComSequencia ? idEvento : idPedido;
  // The key comes from the caller: the saved name keeps only what a file name may hold.
  r.PathNome = p.SalvarArquivoEvento(NomeArquivoSeguro(e.ID) + "-pedRegEvento", r.ArquivoEnvio,
                                     e.dhEvento);
  return true;
}

}  // namespace api
}  // namespace nfse
