// TNFSeG builds the data message of every web-service operation of the older NFS-e
// component for each of its providers: the XML fragment that the operation then wraps in
// its configured tags, signs and puts in the SOAP envelope. One builder serves one
// operation call: the web-service base fills the inputs every operation shares, the
// operation its own, calls the method of its operation, reads IdLote and frees the builder.
//
// Messages are written through the older field writer (Gerador) with no indentation and no
// line breaks: group elements carry Prefixo3 and fields Prefixo4 unless a provider's form
// says otherwise, text is trimmed, cleaned of accents and XML-escaped, sizes out of range and
// empty required values only add alerts (PossuiAlertas), and verbatim inputs (Notas) are
// inserted unchanged. Values the forms write as literal elements are XML-escaped too. An
// empty message means that the provider does not offer the operation. Secrets (passwords,
// access keys) never appear in the alerts. Nothing here raises. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TGerador;
class TValorCampo;
}  // namespace dfe

namespace nfse_legacy {

class TNFSeG {
public:
  TNFSeG();
  ~TNFSeG();
  TNFSeG(const TNFSeG&) = delete;
  TNFSeG& operator=(const TNFSeG&) = delete;

  // The field writer, created with its default options; the caller may set them.
  dfe::TGerador& Gerador() { return *gerador_; }

  // --- Inputs ---
  TnfseProvedor Provedor = proNenhum;  // selects the form
  TVersaoNFSe VersaoNFSe = ve100;
  std::string Prefixo3;       // prefix of groups, with its colon or empty
  std::string Prefixo4;       // prefix of fields
  std::string Identificador;  // id attribute of lote and cancellation groups; "" for none
  std::string NameSpaceDad;   // namespace declaration text of the message
  std::string VersaoDados;    // value of the version attribute
  std::string NumeroLote;
  // The provider's CNPJ or CPF; keeps only the digits.
  const std::string& CNPJ() const { return cnpj_; }
  void SetCNPJ(const std::string& valor);
  std::string IM;  // municipal registration
  std::string RazaoSocial;
  int QtdeNotas = 0;
  std::string Notas;  // the RPS or other inner XML, inserted verbatim
  std::string Protocolo;
  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  std::string CodVerificacaoRPS;
  rtl::TDateTime DataInicial = 0;
  rtl::TDateTime DataFinal = 0;
  std::string NumeroNFSe;
  std::string SerieNFSe;
  int Pagina = 0;
  const std::string& CNPJTomador() const { return cnpjTomador_; }
  void SetCNPJTomador(const std::string& valor);
  std::string IMTomador;
  const std::string& CNPJInter() const { return cnpjInter_; }
  void SetCNPJInter(const std::string& valor);
  std::string IMInter;
  std::string NomeInter;
  int CodMunicipio = 0;  // IBGE
  std::string CodigoCanc;
  std::string MotivoCanc;
  std::string CodigoTribMun;
  std::string VersaoXML;
  // Written "true"/"false"; proElotech and proEgoverneISS callers put the homologation flag
  // here.
  bool Transacao = false;
  rtl::Currency ValorTotalServicos;
  rtl::Currency ValorTotalDeducoes;
  rtl::Currency ValorNota;
  rtl::Currency AliquotaSN;
  rtl::Currency ValorIss;
  rtl::Currency ValorIssRetido;
  rtl::Currency ValorTotalTributos;
  int QtdTributos = 0;
  rtl::TDateTime DataOptanteSimples = 0;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;  // of the first RPS
  TnfseSimNao OptanteSimples = snSim;
  std::string UserWeb;
  std::string SenhaWeb;
  std::string FraseSecreta;
  std::string ChaveAcessoPrefeitura;  // access key or token issued by the municipality
  std::string ChaveAcesso;            // access key of an NFS-e
  const std::string& CNPJPrefeitura() const { return cnpjPrefeitura_; }
  void SetCNPJPrefeitura(const std::string& valor);
  std::string AssinaturaCan;
  std::string HashIdent;
  std::string IdCanc;
  std::string Key;  // proAdm credentials
  std::string Auth;
  std::string RequestId;
  int Resposta = 0;
  // Carried for the callers; no message uses them.
  int CodMunicipioTOM = 0;
  std::string SeriePrestacao;
  TnfseTTributacaoRPS TipoTributacao = ttTribnoMun;
  double AliquotaIss = 0;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;

  // --- Outputs ---
  // The lote's id value, derived at the start of every message.
  const std::string& IdLote() const { return idLote_; }
  // The writer recorded at least one alert.
  bool PossuiAlertas() const { return possuiAlertas_; }

  // --- The messages ---
  std::string Gera_DadosMsgConsNFSeRPS();
  std::string Gera_DadosMsgConsNFSe();
  std::string Gera_DadosMsgConsSitLote();
  std::string Gera_DadosMsgConsLote();
  std::string Gera_DadosMsgConsURLNFSe();
  std::string Gera_DadosMsgEnviarLote();
  std::string Gera_DadosMsgEnviarSincrono();
  std::string Gera_DadosMsgGerarNFSe();
  std::string Gera_DadosMsgCancelarNFSe();
  std::string Gera_DadosMsgSubstituirNFSe();
  std::string Gera_DadosMsgAbrirSessao();
  std::string Gera_DadosMsgFecharSessao();

private:
  // Derives FaVersao, FaNameSpace, IdLote, FaIdentificador and FaIdentificadorCanc, empties
  // Prefixo3 for proBetha and proBethav2, and empties the output text.
  void Iniciar();
  // The output text, with PossuiAlertas set.
  std::string Resultado();

  // Writing with an explicit prefix. `tag` of a group may carry attributes.
  void Grupo(const std::string& tag, const std::string& prefixo);
  void FimGrupo(const std::string& tag, const std::string& prefixo);
  void Campo(const std::string& tag, const dfe::TValorCampo& valor, int min, int max,
             bool obrigatorio, const std::string& prefixo, dfe::TRUViTipoCampo tipo = dfe::tcStr,
             const std::string& atributo = "");
  // A field whose value is a secret: the value never reaches the alerts.
  void CampoSecreto(const std::string& tag, const std::string& valor, int min, int max,
                    bool obrigatorio, const std::string& prefixo,
                    dfe::TRUViTipoCampo tipo = dfe::tcStr, const std::string& atributo = "");
  void Texto(const std::string& texto);
  // A literal element whose value is XML-escaped but otherwise kept as given.
  void Literal(const std::string& tag, const std::string& valor);

  // The shared writers.
  void EscreverCpfCnpj(const std::string& valor, bool comGrupo, bool grupoCnpj,
                       const std::string& prefixo);
  void EscreverCredenciaisAdm(const std::string& prefixo);
  void EscreverCredenciaisSigep();
  void EscreverCNPJCPFRemetente();
  // The openings of the DSF-family header (with the CTA token and the SIAFI city code) and of
  // the SP-family header (with the sender's document); the caller closes them.
  void AbrirCabecalhoDSF();
  void AbrirCabecalhoSP();
  void EscreverPrestadorIPM();
  void EscreverPrestadorEquiplano();
  void EscreverLoginCONAM();
  void EscreverPedidoAssessor(const std::string& operacao, const std::string& interno);
  std::string CodigoEntidadeEquiplano() const;
  std::string CodCidade() const;
  std::string TextoTransacao() const { return Transacao ? "true" : "false"; }
  // The group form when the version is not 1.00 or for the named providers.
  bool GrupoCpfCnpj(TnfseProvedor a, TnfseProvedor b, TnfseProvedor c = proNenhum) const;
  // The Prestador block of the lote queries and URL query; `extras` writes what some
  // providers add between the identification and the registration (first) and after it.
  void EscreverPrestador(bool omitirIMBethav2, bool comExtras);
  void EscreverProtocolo(const std::string& prefixo);
  // The cancellation body and its wrapper.
  void EscreverCorpoCancelamento();
  void EnvolverCancelamento(std::string& cabeca, std::string& cauda);
  // The lote header of the default send form.
  void EscreverLoteRpsPadrao();
  void EscreverLoteCONAM();

  std::unique_ptr<dfe::TGerador> gerador_;
  std::string cnpj_, cnpjTomador_, cnpjInter_, cnpjPrefeitura_;
  std::string idLote_;
  bool possuiAlertas_ = false;
  std::string faVersao_, faIdentificador_, faIdentificadorCanc_, faNameSpace_;
};

}  // namespace nfse_legacy
