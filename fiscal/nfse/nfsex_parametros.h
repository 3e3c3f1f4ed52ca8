// The five records that describe how a provider speaks to its municipalities' web service:
// general settings (TConfigGeral), endpoints per environment (TConfigWebServices), the
// message element names and namespaces (TConfigMsgDados), what is signed (TConfigAssinar)
// and the schema of each message (TConfigSchemas), plus the parser of the services INI's
// parameter list (TRUViNFSeXConfigParams). Plain data: the provider base creates them empty,
// gives them its base values, lets the provider class change them and reads the endpoints
// (provider/nfsex_provider_base.h); afterwards only the provider writes them, except
// TabServicosExt, which the configuration passes on. They live and die with the provider.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

// The services INI's "Params": entries "name:value" separated by "|" (the text "*" is also
// an entry). Stored as name=value lines; lookups ignore letter case and take the first line
// of a name, so entries appended later never override earlier ones.
class TRUViNFSeXConfigParams {
public:
  // The text last set, trimmed.
  const std::string& AsString() const { return asString_; }
  // A text other than the stored one is stored trimmed, its ":" become "=", and its pieces
  // cut at "|" are appended (the list is not emptied first). The same text again, or an
  // empty one, adds nothing.
  void SetAsString(const std::string& valor);

  // The trimmed name is the name of an entry.
  bool TemParametro(const std::string& aParam) const;
  // The value of the first entry of that name (the text after its first "="); "" when none.
  std::string ValorParametro(const std::string& aParam) const;
  // aValor occurs in the value of aParam, both in lower case; false for an empty aValor.
  bool ParamTemValor(const std::string& aParam, const std::string& aValor) const;

  const rtl::TStringList& Parametros() const { return parametros_; }

private:
  std::string asString_;
  rtl::TStringList parametros_;
};

struct TRUViNFSeXAutenticacao {
  bool RequerCertificado = false;
  bool RequerLogin = false;
  bool RequerChaveAcesso = false;
  bool RequerChaveAutorizacao = false;
  bool RequerFraseSecreta = false;
};

struct TRUViNFSeXServicosDispobilizados {
  bool EnviarLoteAssincrono = false;
  bool EnviarLoteSincrono = false;
  bool EnviarUnitario = false;
  bool ConsultarSituacao = false;
  bool ConsultarLote = false;
  bool ConsultarRps = false;
  bool ConsultarNfse = false;
  bool ConsultarFaixaNfse = false;
  bool ConsultarServicoPrestado = false;
  bool ConsultarServicoTomado = false;
  bool CancelarNfse = false;
  bool SubstituirNfse = false;
  bool GerarToken = false;
  bool EnviarEvento = false;
  bool ConsultarEvento = false;
  bool ConsultarDFe = false;
  bool ConsultarParam = false;
  bool ConsultarSeqRps = false;
  bool ConsultarLinkNfse = false;
  bool ConsultarNfseChave = false;
  bool TestarEnvio = false;
  bool ObterDANFSE = false;
};

struct TRUViNFSeXParticularidades {
  bool PermiteMaisDeUmServico = false;
  bool PermiteTagOutrasInformacoes = false;
  bool AtendeReformaTributaria = false;  // the layout carries the tax-reform groups
};

struct TConfigGeral {
  std::string Identificador;   // identifier attribute of signed or referenced elements
  std::string QuebradeLinha;   // stands for a line break inside texts
  bool UseCertificateHTTP = false;
  bool UseAuthorizationHeader = false;
  int NumMaxRpsGerar = 0;      // most RPS per message in unit mode
  int NumMaxRpsEnviar = 0;     // most RPS per batch in the other modes
  int NumMinRpsEnviar = 0;
  bool TabServicosExt = false;
  TmodoEnvio ModoEnvio = meAutomatico;  // used when the caller asks for meAutomatico
  bool ConsultaSitLote = false;  // batch-situation query after an asynchronous emission
  bool ConsultaLote = false;     // batch query after an asynchronous emission
  bool ConsultaNFSe = false;     // NFS-e query after a cancellation
  bool ConsultaPorFaixa = false;
  bool CancPreencherMotivo = false;
  bool CancPreencherSerieNfse = false;
  bool CancPreencherCodVerificacao = false;
  bool ConsultaPorFaixaPreencherNumNfseFinal = false;
  TRUViNFSeXConfigParams Params;
  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe Versao = ve100;
  std::string xMunicipio;
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  std::string CodIBGE;
  bool DetalharServico = false;
  TLayout Layout = loABRASF;
  std::string IniTabServicos;
  TFormatoArq FormatoArqEnvio = tfaXml;
  TFormatoArq FormatoArqRetorno = tfaXml;
  TFormatoArq FormatoArqEnvioSoap = tfaXml;
  TFormatoArq FormatoArqRetornoSoap = tfaXml;
  TFormatoArq FormatoArqRecibo = tfaXml;
  TFormatoArq FormatoArqNota = tfaXml;
  TFormatoArq FormatoArqEvento = tfaXml;
  bool ImprimirLocalPrestServ = false;
  TRUViNFSeXAutenticacao Autenticacao;
  TRUViNFSeXServicosDispobilizados ServicosDisponibilizados;
  TRUViNFSeXParticularidades Particularidades;
  bool ImprimirOptanteSN = false;
  // Elements of the provider's messages that hold credentials (its keys, tokens, passwords),
  // blanked in every saved copy beside the common names (OcultarCredenciais).
  std::vector<std::string> ElementosSecretos;

  // Params.AsString := the section's "Params" ("" when absent).
  void LoadParams(const rtl::TMemIniFile& ini, const std::string& sessao);
};

// The endpoints of one environment.
struct TWebserviceInfo {
  std::string LinkURL;
  std::string NameSpace;
  std::string XMLNameSpace;
  std::string Recepcionar;
  std::string ConsultarLote;
  std::string ConsultarNFSeRps;
  std::string ConsultarSituacao;
  std::string ConsultarNFSe;
  std::string ConsultarNFSePorChave;
  std::string ConsultarNFSePorFaixa;
  std::string ConsultarNFSeServicoPrestado;
  std::string ConsultarNFSeServicoTomado;
  std::string ConsultarLinkNFSe;
  std::string CancelarNFSe;
  std::string GerarNFSe;
  std::string RecepcionarSincrono;
  std::string SubstituirNFSe;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string TesteEnvio;
  std::string SoapAction;
  std::string GerarToken;
  std::string EnviarEvento;
  std::string ConsultarEvento;
  std::string ConsultarDFe;
  std::string ConsultarParam;
  std::string ConsultarSeqRps;
  std::string ObterDANFSE;
};

// Each loader reads one section of the services INI and sets its fields even when the keys
// are absent (to ""), so a later call replaces what an earlier one set.
struct TConfigWebServices {
  std::string VersaoDados;
  std::string VersaoAtrib;
  std::string AtribVerLote;
  TWebserviceInfo Producao;
  TWebserviceInfo Homologacao;

  // The 24 service keys "Pro<service>" ("Hom<service>"); each but Recepcionar defaults to the
  // value just read for Recepcionar, so one endpoint there serves every service.
  void LoadUrlProducao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadUrlHomologacao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadLinkUrlProducao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadLinkUrlHomologacao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadNameSpaceProducao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadNameSpaceHomologacao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadXMLNameSpaceProducao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadXMLNameSpaceHomologacao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadSoapActionProducao(const rtl::TMemIniFile& ini, const std::string& sessao);
  void LoadSoapActionHomologacao(const rtl::TMemIniFile& ini, const std::string& sessao);
  // One national service ("ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento",
  // "ConsultarEvento", "ConsultarDFe", "ConsultarParam", "ObterDANFSE", compared exactly)
  // from section "PadraoNacional", key "Pro"/"Hom" + its field name, no default. Another
  // name raises rtl::Exception "Valor string inválido para TServicoAPIPadraoNacional: <name>".
  void LoadUrlProducaoAPIPadraoNacional(const rtl::TMemIniFile& ini, const std::string& servico);
  void LoadUrlHomologacaoAPIPadraoNacional(const rtl::TMemIniFile& ini,
                                           const std::string& servico);
};

struct TDocElement {
  std::string xmlns;        // namespace URI of the message
  std::string InfElemento;  // element that carries the data and the identifier
  std::string DocElemento;  // document element of the message
};

struct TConfigMsgDados {
  std::string Prefixo;
  std::string PrefixoTS;
  std::string DadosCabecalho;
  TDocElement XmlRps;
  TDocElement LoteRps;
  TDocElement LoteRpsSincrono;
  TDocElement ConsultarSituacao;
  TDocElement ConsultarLote;
  TDocElement ConsultarNFSeRps;
  TDocElement ConsultarNFSe;
  TDocElement ConsultarNFSePorChave;
  TDocElement ConsultarNFSePorFaixa;
  TDocElement ConsultarNFSeServicoPrestado;
  TDocElement ConsultarNFSeServicoTomado;
  TDocElement ConsultarLinkNFSe;
  TDocElement CancelarNFSe;
  TDocElement GerarNFSe;
  TDocElement SubstituirNFSe;
  TDocElement AbrirSessao;
  TDocElement FecharSessao;
  TDocElement GerarToken;
  TDocElement EnviarEvento;
  TDocElement ConsultarEvento;
  TDocElement ConsultarDFe;
  TDocElement ConsultarParam;
  TDocElement ConsultarSeqRps;
  TDocElement ObterDANFSE;
  bool GerarNSLoteRps = false;
  bool GerarPrestadorLoteRps = false;
  // The batch query after an emission sends the batch number besides the protocol.
  bool UsarNumLoteConsLote = false;
};

struct TConfigAssinar {
  bool Rps = false;
  bool LoteRps = false;
  bool ConsultarSituacao = false;
  bool ConsultarLote = false;
  bool ConsultarNFSeRps = false;
  bool ConsultarNFSe = false;
  bool ConsultarNFSePorChave = false;
  bool ConsultarNFSePorFaixa = false;
  bool ConsultarNFSeServicoPrestado = false;
  bool ConsultarNFSeServicoTomado = false;
  bool ConsultarLinkNFSe = false;
  bool CancelarNFSe = false;
  bool RpsGerarNFSe = false;
  bool LoteGerarNFSe = false;
  bool RpsSubstituirNFSe = false;
  bool SubstituirNFSe = false;
  bool AbrirSessao = false;
  bool FecharSessao = false;
  bool GerarToken = false;
  bool EnviarEvento = false;
  bool ConsultarEvento = false;
  bool ConsultarDFe = false;
  bool ConsultarParam = false;
  bool ConsultarSeqRps = false;
  bool IncluirURI = false;  // the signature's reference carries the element's identifier
  bool AssinaturaAdicional = false;
  TAssinaturas Assinaturas = taConfigProvedor;
  std::string IdSignatureValue;
  bool ObterDANFSE = false;
};

// One XSD file name per message; "***" marks a message the provider does not implement.
struct TConfigSchemas {
  std::string Recepcionar;
  std::string ConsultarSituacao;
  std::string ConsultarLote;
  std::string ConsultarNFSeRps;
  std::string ConsultarNFSe;
  std::string ConsultarNFSePorChave;
  std::string ConsultarNFSePorFaixa;
  std::string ConsultarNFSeServicoPrestado;
  std::string ConsultarNFSeServicoTomado;
  std::string CancelarNFSe;
  std::string GerarNFSe;
  std::string RecepcionarSincrono;
  std::string SubstituirNFSe;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string Teste;
  std::string GerarToken;
  std::string EnviarEvento;
  std::string ConsultarEvento;
  std::string ConsultarDFe;
  std::string ConsultarParam;
  std::string ConsultarSeqRps;
  std::string ConsultarLinkNFSe;
  std::string ObterDANFSE;
  bool Validar = false;
};

}  // namespace nfse
