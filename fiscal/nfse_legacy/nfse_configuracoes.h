// The configuration of the older NFS-e component: the fiscal core's TConfiguracoes with a
// general group of its own (TGeralConfNFSe: the municipality, its provider and everything
// the two settings files say about the provider's web services) and a file group
// (TArquivosConfNFSe: folders of RPS, NFS-e and cancellation files). The web-service and
// certificate groups are the core's; the services resource is "RUViNFSeServicos". Nothing
// added here is kept in the core's INI.
//
// Setting a municipality code (other than 0) reads "Cidades.ini" and "<provider>.ini":
//   Cidades.ini, section <code>: Provedor (the name; "ISSFortaleza" names the Ginfes provider
//     and its own file), Nome, UF, NomeURL_H/P, LinkURL_H/P, Banco_P, Banco_H, VersaoDados,
//     VersaoAtrib.
//   <provider>.ini: Geral, Remover, NameSpace, Assinar, XML, Schemas, SoapAction, URL_H,
//     URL_P, CabecalhoMsg, one section per operation (envelope templates Texto1, Texto2...
//     up to "FIM" or an empty value), RetornoNFSe, LinkNFSe, DadosSenha, GrupoMsgRet. A key
//     with the ending _<code> is the municipality's own variant of a provider setting.
// Both are read into fresh records, committed only when both were read: a failure leaves no
// provider (proNenhum) and every provider setting empty, so no operation can use the
// addresses of a municipality read before. Belongs to its component's thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace dfe {
class TRUViDFe;
}

namespace nfse_legacy {

// --- Provider settings, filled by SetConfigMunicipio ---------------------------------------

struct TConfigGeral {
  std::string VersaoSoap;
  std::string Prefixo2;
  std::string Prefixo3;       // prefix of the RPS groups and of the requests' groups
  std::string Prefixo4;       // prefix of the RPS elements and of the requests' fields
  std::string Identificador;  // the identifier attribute (the signature's with Assinar URI)
  std::string QuebradeLinha;  // "ENTER" in the file is CR LF
  std::string RetornoNFSe;    // template of the NFS-e rebuilt from an answer
  std::string ProLinkNFSe;    // link templates of the note
  std::string HomLinkNFSe;
  std::string DadosSenha;     // template of the requests' credentials block
  bool UseCertificateHTTP = false;
};

struct TConfigRemover {
  bool QuebradeLinhaRetorno = false;
  bool EComercial = false;
  bool Tabulacao = false;
  bool TagQuebradeLinhaUnica = false;
  bool TagTransform = false;  // signed XML with self-closing signature elements
};

struct TConfigNameSpace {
  std::string Producao;
  std::string Homologacao;
};

// Whether the RPS, the lote or each operation's request is signed; URI: the signature
// references the attribute named by ConfigGeral.Identificador rather than "ID".
struct TConfigAssinar {
  bool RPS = false;
  bool Lote = false;
  bool URI = false;
  bool ConsSit = false;
  bool ConsLote = false;
  bool ConsNFSeRps = false;
  bool ConsNFSe = false;
  bool Cancelar = false;
  bool RpsGerar = false;
  bool LoteGerar = false;
  bool SubstituirRps = false;
  bool Substituir = false;
  bool AbrirSessao = false;
  bool FecharSessao = false;
  bool ConsURL = false;
};

struct TConfigXML {
  std::string Layout;       // informative: "ABRASFv1", "ABRASFv2" or the provider's word
  std::string VersaoDados;  // data version of the RPS and the requests
  std::string VersaoXML;    // layout version text (StrToVersaoNFSe)
  std::string NameSpace;    // the RPS namespace
  bool CabecalhoStr = false;
  bool DadosStr = false;
  std::string VersaoAtrib;
};

struct TConfigSchemas {
  bool Validar = false;
  std::string DefTipos;
  std::string Cabecalho;
  std::string ServicoTeste;
  std::string ServicoEnviar;
  std::string ServicoConSit;
  std::string ServicoConLot;
  std::string ServicoConRps;
  std::string ServicoConSeqRps;  // no key in the files
  std::string ServicoConNfse;
  std::string ServicoCancelar;
  std::string ServicoGerar;
  std::string ServicoEnviarSincrono;
  std::string ServicoSubstituir;
  std::string ServicoAbrirSessao;
  std::string ServicoFecharSessao;
  std::string ServicoConURL;
};

struct TConfigSoapAction {
  std::string Teste;
  std::string Recepcionar;
  std::string ConsSit;
  std::string ConsLote;
  std::string ConsNFSeRps;
  std::string ConsNFSe;
  std::string Cancelar;
  std::string Gerar;
  std::string RecSincrono;
  std::string Substituir;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string ConsURL;
};

// The service address of each operation per environment (the ConsultaSeqRPS pair has no key
// in the files).
struct TConfigURL {
  std::string HomRecepcaoLoteRPS;
  std::string HomConsultaLoteRPS;
  std::string HomConsultaNFSeRPS;
  std::string HomConsultaSitLoteRPS;
  std::string HomConsultaSeqRPS;
  std::string HomConsultaNFSe;
  std::string HomCancelaNFSe;
  std::string HomGerarNFSe;
  std::string HomRecepcaoSincrono;
  std::string HomSubstituiNFSe;
  std::string HomAbrirSessao;
  std::string HomFecharSessao;
  std::string HomConsultaURL;
  std::string ProRecepcaoLoteRPS;
  std::string ProConsultaLoteRPS;
  std::string ProConsultaSeqRPS;
  std::string ProConsultaNFSeRPS;
  std::string ProConsultaSitLoteRPS;
  std::string ProConsultaNFSe;
  std::string ProCancelaNFSe;
  std::string ProGerarNFSe;
  std::string ProRecepcaoSincrono;
  std::string ProSubstituiNFSe;
  std::string ProAbrirSessao;
  std::string ProFecharSessao;
  std::string ProConsultaURL;
};

struct TConfigGrupoMsgRet {
  std::string GrupoMsg;
  std::string Recepcionar;
  std::string ConsSit;
  std::string ConsLote;
  std::string ConsNFSeRps;
  std::string ConsNFSe;
  std::string Cancelar;
  std::string Gerar;
  std::string RecSincrono;
  std::string Substituir;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string ConsURL;
};

// One operation's SOAP envelope and message elements.
struct TParamEnvelope {
  std::string Envelope;  // the template with its placeholders
  bool IncluiEncodingCab = false;
  bool IncluiEncodingDados = false;
  bool CabecalhoStr = false;  // header data sent as text ("<" and ">" escaped)
  bool DadosStr = false;      // body data sent as text
  std::string TagGrupo;       // root element of the request
  std::string TagElemento;    // element holding the RPS or request data
  std::string DocElemento;    // element signed
  std::string InfElemento;    // element whose identifier the signature references
};

struct TConfigEnvelope {
  std::string CabecalhoMsg;  // SOAP header template of every operation
  TParamEnvelope Recepcionar;
  TParamEnvelope Teste;
  TParamEnvelope ConsSit;
  TParamEnvelope ConsLote;
  TParamEnvelope ConsNFSeRps;
  TParamEnvelope ConsNFSe;
  TParamEnvelope Cancelar;
  TParamEnvelope Gerar;
  TParamEnvelope RecSincrono;
  TParamEnvelope Substituir;
  TParamEnvelope AbrirSessao;
  TParamEnvelope FecharSessao;
  TParamEnvelope ConsURL;
};

// --- The issuer ---------------------------------------------------------------------------

struct TDadosSenhaParamsCollectionItem {
  std::string Param;
  std::string Conteudo;
};
using TDadosSenhaParamsCollection = rtl::TOwnedCollection<TDadosSenhaParamsCollectionItem>;

struct TDadosEmitente {
  std::string NomeFantasia;
  std::string InscricaoEstadual;
  std::string Endereco;
  std::string Numero;
  std::string CEP;
  std::string Bairro;
  std::string Complemento;
  std::string Municipio;
  std::string UF;
  std::string CodigoMunicipio;
  std::string Telefone;
  std::string Email;

  void Assign(const TDadosEmitente& origem) { *this = origem; }
};

// The issuer as the web services need it. WebUser, WebSenha, WebFraseSecr and WebChaveAcesso
// are its credentials at the provider (WebChaveAcesso also enters the integrity hash); they
// are kept in memory only and never written to a log or an INI.
struct TEmitenteConfNFSe {
  std::string CNPJ;
  std::string InscMun;
  std::string RazSocial;
  std::string WebUser;
  std::string WebSenha;
  std::string WebFraseSecr;
  std::string WebChaveAcesso;
  TDadosSenhaParamsCollection DadosSenhaParams;
  TDadosEmitente DadosEmitente;

  // The seven texts and DadosEmitente; DadosSenhaParams is not copied.
  void Assign(const TEmitenteConfNFSe& origem);
};

// --- General group ------------------------------------------------------------------------

class TGeralConfNFSe : public dfe::TGeralConf {
public:
  explicit TGeralConfNFSe(dfe::TConfiguracoes& configuracoes);

  int CodigoMunicipio() const { return codigoMunicipio_; }
  // Stores the code and, when it is not 0, runs SetConfigMunicipio (whose errors pass out).
  void SetCodigoMunicipio(int valor);
  // Reads both settings files for CodigoMunicipio and commits what they say. Raises
  // rtl::Exception: "Arquivo de Parâmetro não encontrado: " + the full name of a missing
  // file; "Código do Municipio [<code>] não Encontrado." when the code has no section or
  // names no known provider. On any failure Provedor is proNenhum and every value read from
  // the files is empty. An empty PathIniCidades becomes the program's folder.
  void SetConfigMunicipio();

  // From the files (empty, false or proNenhum until they were read).
  TnfseProvedor Provedor() const { return m_.Provedor; }
  const std::string& xProvedor() const { return m_.xProvedor; }
  const std::string& xMunicipio() const { return m_.xMunicipio; }
  const std::string& xUF() const { return m_.xUF; }
  const std::string& xNomeURL_H() const { return m_.xNomeURL_H; }
  const std::string& xNomeURL_P() const { return m_.xNomeURL_P; }
  const std::string& xLinkURL_H() const { return m_.xLinkURL_H; }
  const std::string& xLinkURL_P() const { return m_.xLinkURL_P; }
  const std::string& Banco_P() const { return m_.Banco_P; }
  const std::string& Banco_H() const { return m_.Banco_H; }
  const TConfigGeral& ConfigGeral() const { return m_.ConfigGeral; }
  const TConfigRemover& ConfigRemover() const { return m_.ConfigRemover; }
  const TConfigNameSpace& ConfigNameSpace() const { return m_.ConfigNameSpace; }
  const TConfigAssinar& ConfigAssinar() const { return m_.ConfigAssinar; }
  const TConfigXML& ConfigXML() const { return m_.ConfigXML; }
  const TConfigSchemas& ConfigSchemas() const { return m_.ConfigSchemas; }
  const TConfigSoapAction& ConfigSoapAction() const { return m_.ConfigSoapAction; }
  const TConfigURL& ConfigURL() const { return m_.ConfigURL; }
  const TConfigGrupoMsgRet& ConfigGrupoMsgRet() const { return m_.ConfigGrupoMsgRet; }
  const TConfigEnvelope& ConfigEnvelope() const { return m_.ConfigEnvelope; }

  // The caller's settings.
  const std::string& SenhaWeb() const { return senhaWeb_; }
  void SetSenhaWeb(const std::string& v) { senhaWeb_ = v; }
  const std::string& UserWeb() const { return userWeb_; }
  void SetUserWeb(const std::string& v) { userWeb_ = v; }
  const std::string& CNPJPrefeitura() const { return cnpjPrefeitura_; }
  void SetCNPJPrefeitura(const std::string& v) { cnpjPrefeitura_ = v; }
  // The send operations go on to query the lote after a successful send; default false.
  bool ConsultaLoteAposEnvio() const { return consultaLoteAposEnvio_; }
  void SetConsultaLoteAposEnvio(bool v) { consultaLoteAposEnvio_ = v; }
  // Folders of "Cidades.ini" and of the provider files; empty means the program's folder.
  const std::string& PathIniCidades() const { return pathIniCidades_; }
  void SetPathIniCidades(const std::string& v) { pathIniCidades_ = v; }
  const std::string& PathIniProvedor() const { return pathIniProvedor_; }
  void SetPathIniProvedor(const std::string& v) { pathIniProvedor_ = v; }
  TEmitenteConfNFSe& Emitente() { return emitente_; }
  const TEmitenteConfNFSe& Emitente() const { return emitente_; }
  const std::string& Key() const { return key_; }
  void SetKey(const std::string& v) { key_ = v; }
  const std::string& Auth() const { return auth_; }
  void SetAuth(const std::string& v) { auth_ = v; }
  const std::string& RequestId() const { return requestId_; }
  void SetRequestId(const std::string& v) { requestId_ = v; }
  int Resposta() const { return resposta_; }
  void SetResposta(int v) { resposta_ = v; }

  // The core part, then (from a TGeralConfNFSe) Provedor and Emitente; not the municipality
  // code nor anything else read from the files, so a copy reads them again before it sends.
  void Assign(const dfe::TGeralConf& origem) override;

private:
  // Everything SetConfigMunicipio fills; replaced as a whole.
  struct TDadosMunicipio {
    TnfseProvedor Provedor = proNenhum;
    std::string xProvedor, xMunicipio, xUF, xNomeURL_H, xNomeURL_P, xLinkURL_H, xLinkURL_P;
    std::string Banco_P, Banco_H;
    TConfigGeral ConfigGeral;
    TConfigRemover ConfigRemover;
    TConfigNameSpace ConfigNameSpace;
    TConfigAssinar ConfigAssinar;
    TConfigXML ConfigXML;
    TConfigSchemas ConfigSchemas;
    TConfigSoapAction ConfigSoapAction;
    TConfigURL ConfigURL;
    TConfigGrupoMsgRet ConfigGrupoMsgRet;
    TConfigEnvelope ConfigEnvelope;
  };
  friend struct TLeituraMunicipio;

  int codigoMunicipio_ = 0;
  TDadosMunicipio m_;
  std::string senhaWeb_, userWeb_, cnpjPrefeitura_;
  bool consultaLoteAposEnvio_ = false;
  std::string pathIniCidades_, pathIniProvedor_;
  TEmitenteConfNFSe emitente_;
  std::string key_, auth_, requestId_;
  int resposta_ = 0;
};

// --- File group ---------------------------------------------------------------------------

class TArquivosConfNFSe : public dfe::TArquivosConf {
public:
  explicit TArquivosConfNFSe(dfe::TConfiguracoes& configuracoes);

  // Dated folders follow the RPS emission date rather than today; default false.
  bool EmissaoPathNFSe() const { return emissaoPathNFSe_; }
  void SetEmissaoPathNFSe(bool v) { emissaoPathNFSe_ = v; }
  // Signed RPS are not saved; default false.
  bool SalvarApenasNFSeProcessadas() const { return salvarApenasNFSeProcessadas_; }
  void SetSalvarApenasNFSeProcessadas(bool v) { salvarApenasNFSeProcessadas_ = v; }
  const std::string& PathGer() const { return pathGer_; }
  void SetPathGer(const std::string& v) { pathGer_ = v; }
  const std::string& PathRPS() const { return pathRPS_; }
  void SetPathRPS(const std::string& v) { pathRPS_ = v; }
  const std::string& PathNFSe() const { return pathNFSe_; }
  void SetPathNFSe(const std::string& v) { pathNFSe_ = v; }
  const std::string& PathCan() const { return pathCan_; }
  void SetPathCan(const std::string& v) { pathCan_ = v; }
  // Notes are named by their long identifier (MontarChaveNFSe); default false.
  bool NomeLongoNFSe() const { return nomeLongoNFSe_; }
  void SetNomeLongoNFSe(bool v) { nomeLongoNFSe_ = v; }
  // Service descriptions come from "TabServicos.txt"; default false.
  bool TabServicosExt() const { return tabServicosExt_; }
  void SetTabServicosExt(bool v) { tabServicosExt_ = v; }

  // The core's GetPath over PathGer with the literal "NFSe" (PathSalvar when empty).
  std::string GetPathGer(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  // Over PathRPS / PathNFSe / PathCan with the literals "Recibos", "Notas", "Can"; an empty
  // path is GetPathGer + "/" + that literal whatever AdicionarLiteral says. Each folder is
  // created when missing (rtl::EFCreateError when that fails).
  std::string GetPathRPS(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  std::string GetPathNFSe(rtl::TDateTime data = 0, const std::string& cnpj = "",
                          const std::string& ie = "");
  std::string GetPathCan(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");

  // The core part, then (from a TArquivosConfNFSe) the eight settings above.
  void Assign(const dfe::TArquivosConf& origem) override;

private:
  std::string Pasta(const std::string& caminho, const std::string& literal, rtl::TDateTime data,
                    const std::string& cnpj, const std::string& ie);

  bool emissaoPathNFSe_ = false;
  bool salvarApenasNFSeProcessadas_ = false;
  std::string pathGer_, pathRPS_, pathNFSe_, pathCan_;
  bool nomeLongoNFSe_ = false;
  bool tabServicosExt_ = false;
};

// --- The configuration --------------------------------------------------------------------

class TConfiguracoesNFSe : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) owns the configuration and outlives it.
  explicit TConfiguracoesNFSe(dfe::TRUViDFe* owner = nullptr);

  TGeralConfNFSe& Geral();
  const TGeralConfNFSe& Geral() const;
  TArquivosConfNFSe& Arquivos();
  const TArquivosConfNFSe& Arquivos() const;
};

}  // namespace nfse_legacy
