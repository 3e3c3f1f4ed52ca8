// The NFS-e component's configuration: the fiscal core's TConfiguracoes with its INI section
// "NFSe", the services resource "RUViNFSeXServicos" and two groups of its own. TGeralConfNFSe
// holds the municipality and its provider, the issuer and its web-service credentials and the
// switches of emission and cancellation; TArquivosConfNFSe the folders of RPS, NFS-e,
// cancellation and event files.
//
// Setting Geral().SetCodigoMunicipio is the event that configures the component: it looks the
// municipality up in the services INI (municipality section named by the IBGE code, provider
// section named by its Provedor key), fills name, state, provider, version and the own-API
// flag, and has the component create the provider of that combination (nfsex.h). The
// credentials are secrets: the INI never holds them in clear (TGeralConfNFSe::GravarIni).
// Belongs to its component's thread; no locking.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TMemIniFile;
}

namespace dfe {
class TRUViDFe;
}

namespace nfse {

class TRUViNFSeX;

// What the configuration shows of the provider: copies taken when a provider is created.
using TAutenticacao = TRUViNFSeXAutenticacao;
using TParticularidades = TRUViNFSeXParticularidades;

// The provider's services but ObterDANFSE, which has no counterpart here.
struct TServicosDispobilizados {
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
};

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
};

// The issuer and its web-service credentials.
struct TEmitenteConfNFSe {
  std::string CNPJ;
  std::string InscMun;
  std::string CodigoImobiliario;
  std::string RazSocial;
  std::string WSUser;         // login of providers that ask for one
  std::string WSSenha;        // its password
  std::string WSFraseSecr;    // pass phrase
  std::string WSChaveAcesso;  // access key or token; also appended in GerarIntegridade
  std::string WSChaveAutoriz;  // authorisation key
  TDadosEmitente DadosEmitente;
};

class TGeralConfNFSe : public dfe::TGeralConf {
public:
  explicit TGeralConfNFSe(dfe::TConfiguracoes& configuracoes);
  ~TGeralConfNFSe() override;

  // The group's copy of the services INI, loaded by the municipality lookup.
  const rtl::TMemIniFile& PIniParams() const { return *iniParams_; }

  // IBGE code of the municipality; default 0. A value other than 0 runs LerParamsMunicipio,
  // whose errors pass to the caller (the code stays stored).
  int CodigoMunicipio() const { return codigoMunicipio_; }
  void SetCodigoMunicipio(int valor);
  // The municipality lookup (see SetCodigoMunicipio); nothing without an owning component.
  // It writes name, state, provider name, provider, version and APIPropria, then raises
  // ERUViNFSeException "CodIBGE/Município: [<code>/<name>] não está associado a nenhum
  // Provedor." for a listed municipality without provider (provider layout chosen) or
  // "Código do Município [<code>] não Encontrado." when no provider results, leaving those
  // values and the previous provider in place; otherwise it creates the provider and takes
  // its Layout. A services INI that cannot be loaded raises the core loader's error.
  void LerParamsMunicipio();

  // Provider of the municipality; default proNenhum. Stored as given (SetProvedor of the
  // component forces one this way).
  TnfseProvedor Provedor() const { return provedor_; }
  void SetProvedor(TnfseProvedor valor) { provedor_ = valor; }
  // Layout version; default ve100. With a provider, a version it does not support is stored
  // as ve100, and the provider's AlteraVersao is told the stored value.
  TVersaoNFSe Versao() const { return versao_; }
  void SetVersao(TVersaoNFSe valor);
  // From the services INI, by the lookup.
  const std::string& xProvedor() const { return xProvedor_; }
  const std::string& xMunicipio() const { return xMunicipio_; }
  const std::string& xUF() const { return xUF_; }

  const std::string& CNPJPrefeitura() const { return cnpjPrefeitura_; }
  void SetCNPJPrefeitura(const std::string& valor) { cnpjPrefeitura_ = valor; }
  // Query the batch after an asynchronous emission / the note after a cancellation;
  // default true.
  bool ConsultaLoteAposEnvio() const { return consultaLoteAposEnvio_; }
  void SetConsultaLoteAposEnvio(bool valor) { consultaLoteAposEnvio_ = valor; }
  bool ConsultaAposCancelar() const { return consultaAposCancelar_; }
  void SetConsultaAposCancelar(bool valor) { consultaAposCancelar_ = valor; }
  TEmitenteConfNFSe& Emitente() { return emitente_; }
  const TEmitenteConfNFSe& Emitente() const { return emitente_; }
  // Validate against the provider's own schema folder (true) or the core's; default true.
  bool MontarPathSchema() const { return montarPathSchema_; }
  void SetMontarPathSchema(bool valor) { montarPathSchema_ = valor; }
  // Layout family of the current provider, taken after the lookup; default loABRASF.
  TLayout Layout() const { return layout_; }
  // The provider's layout or the national one; default lnfsProvedor.
  TLayoutNFSe LayoutNFSe() const { return layoutNFSe_; }
  void SetLayoutNFSe(TLayoutNFSe valor) { layoutNFSe_ = valor; }
  TAssinaturas Assinaturas() const { return assinaturas_; }  // default taConfigProvedor
  void SetAssinaturas(TAssinaturas valor) { assinaturas_ = valor; }
  // Copies of the provider's facts, taken when a provider is created.
  const TAutenticacao& Autenticacao() const { return autenticacao_; }
  const TServicosDispobilizados& ServicosDisponibilizados() const { return servicos_; }
  const TParticularidades& Particularidades() const { return particularidades_; }
  TFormatoDiscriminacao FormatoDiscriminacao() const { return formatoDiscriminacao_; }
  void SetFormatoDiscriminacao(TFormatoDiscriminacao valor) { formatoDiscriminacao_ = valor; }
  // The municipality uses the provider's own API in the national layout; set by the lookup,
  // by SetAPIPropria and by the component's SetProvedor. Default false.
  bool APIPropria() const { return apiPropria_; }
  void SetAPIPropria(bool valor) { apiPropria_ = valor; }
  // Options of the INI form of a note; default false.
  bool GerarTodasSecoes() const { return gerarTodasSecoes_; }
  void SetGerarTodasSecoes(bool valor) { gerarTodasSecoes_ = valor; }
  bool Documentar() const { return documentar_; }
  void SetDocumentar(bool valor) { documentar_ = valor; }

  // The base copy, then (from a TGeralConfNFSe) the settings above, the issuer, and last
  // CodigoMunicipio through its setter, which runs the lookup again.
  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then in section SessaoIni: CodigoMunicipio, CNPJPrefeitura,
  // ConsultaLoteAposEnvio, ConsultaAposCancelar, MontarPathSchema, LayoutNFSe, Assinaturas,
  // FormatoDiscriminacao (ordinals), APIPropria, GerarTodasSecoes, Documentar and the
  // Emitente.* keys. Emitente.WSSenha, .WSFraseSecr, .WSChaveAcesso and .WSChaveAutoriz are
  // written as the core writes the certificate password: Base64 of the exclusive or with
  // ChaveCryptINI, and "" without a key, so never in clear.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // Every key with the current value as default. CodigoMunicipio is read through its
  // setter first, so the lookup runs (and may raise) before the other keys are read, and the
  // APIPropria read replaces the one the lookup found. A credential still in the older
  // Base64-only form reads as well; one that is not Base64 raises ERUViDFeException naming
  // the key.
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  friend class TRUViNFSeX;

  TRUViNFSeX* Componente() const;

  std::unique_ptr<rtl::TMemIniFile> iniParams_;
  int codigoMunicipio_ = 0;
  TnfseProvedor provedor_ = proNenhum;
  TVersaoNFSe versao_ = ve100;
  std::string xProvedor_, xMunicipio_, xUF_;
  std::string cnpjPrefeitura_;
  bool consultaLoteAposEnvio_ = true;
  bool consultaAposCancelar_ = true;
  TEmitenteConfNFSe emitente_;
  bool montarPathSchema_ = true;
  TLayout layout_ = loABRASF;
  TLayoutNFSe layoutNFSe_ = lnfsProvedor;
  TAssinaturas assinaturas_ = taConfigProvedor;
  TAutenticacao autenticacao_;
  TServicosDispobilizados servicos_;
  TFormatoDiscriminacao formatoDiscriminacao_ = fdNenhum;
  TParticularidades particularidades_;
  bool apiPropria_ = false;
  bool gerarTodasSecoes_ = false;
  bool documentar_ = false;
};

class TArquivosConfNFSe : public dfe::TArquivosConf {
public:
  explicit TArquivosConfNFSe(dfe::TConfiguracoes& configuracoes);

  // Date folders follow the note's emission date (true) or today (false); default false.
  bool EmissaoPathNFSe() const { return emissaoPathNFSe_; }
  void SetEmissaoPathNFSe(bool valor) { emissaoPathNFSe_ = valor; }
  // Roots of the NFS-e files, of RPS, NFS-e (and events) and cancellation files; "" default.
  const std::string& PathGer() const { return pathGer_; }
  void SetPathGer(const std::string& valor) { pathGer_ = valor; }
  const std::string& PathRPS() const { return pathRPS_; }
  void SetPathRPS(const std::string& valor) { pathRPS_ = valor; }
  const std::string& PathNFSe() const { return pathNFSe_; }
  void SetPathNFSe(const std::string& valor) { pathNFSe_ = valor; }
  const std::string& PathCan() const { return pathCan_; }
  void SetPathCan(const std::string& valor) { pathCan_ = valor; }
  // Name files by the long identifier (GerarNomeLongoNFSe); default false.
  bool NomeLongoNFSe() const { return nomeLongoNFSe_; }
  void SetNomeLongoNFSe(bool valor) { nomeLongoNFSe_ = valor; }
  // Use the external service-item table; the setter also tells the component's provider.
  bool TabServicosExt() const { return tabServicosExt_; }
  void SetTabServicosExt(bool valor);
  // The external table's file; when empty it becomes the program's folder +
  // "TabServicos.ini" at the first read.
  std::string IniTabServicos() const;
  void SetIniTabServicos(const std::string& valor) { iniTabServicos_ = valor; }

  // Folders built by the core's GetPath (CNPJ, state registration, model "NFSe", date and
  // literal levels as its options say), created when missing (rtl::EFCreateError when that
  // fails). With its own root set: GetPath(root, literal) with the literals "NFSe",
  // "Recibos", "Notas", "Can" and "Eventos" (events follow PathNFSe). With the root empty:
  // the general folder GetPath(PathGer, "NFSe") followed by that literal as a subfolder.
  std::string GetPathGer(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  std::string GetPathRPS(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  std::string GetPathNFSe(rtl::TDateTime data = 0, const std::string& cnpj = "",
                          const std::string& ie = "");
  std::string GetPathCan(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  std::string GetPathEvento(rtl::TDateTime data = 0, const std::string& cnpj = "",
                            const std::string& ie = "");

  // The base copy, then (from a TArquivosConfNFSe) the switches and paths, TabServicosExt
  // through its setter; IniTabServicos is not copied.
  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then EmissaoPathNFSe, PathGer, PathRps, PathNFSe, PathCan, NomeLongoNFSe
  // and TabServicosExt in section SessaoIni; IniTabServicos is neither written nor read.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  std::string PastaComLiteral(const std::string& raiz, const std::string& literal,
                              rtl::TDateTime data, const std::string& cnpj,
                              const std::string& ie);

  bool emissaoPathNFSe_ = false;
  std::string pathGer_, pathRPS_, pathNFSe_, pathCan_;
  bool nomeLongoNFSe_ = false;
  bool tabServicosExt_ = false;
  mutable std::string iniTabServicos_;
};

class TConfiguracoesNFSe : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) is the component that owns the configuration and must outlive it.
  // SessaoIni is "NFSe" and WebServices().ResourceName() "RUViNFSeXServicos".
  explicit TConfiguracoesNFSe(dfe::TRUViDFe* owner = nullptr);

  TGeralConfNFSe& Geral();
  const TGeralConfNFSe& Geral() const;
  TArquivosConfNFSe& Arquivos();
  const TArquivosConfNFSe& Arquivos() const;

  // The files group, the general group (whose municipality runs the lookup again), the web
  // services and the certificates of the other configuration, in this order.
  void Assign(const dfe::TConfiguracoes& origem) override;
};

}  // namespace nfse
