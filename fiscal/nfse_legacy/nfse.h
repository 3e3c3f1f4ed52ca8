// TRUViNFSe, the older NFS-e component: the fiscal core's component base (SSL facade, mail
// link, log and error path, file writer, services INI) with the legacy configuration
// (nfse_configuracoes.h), its notes list (nfse_notas_fiscais.h), the link to one printed
// form, and the frame its operations share: note identifiers, visualisation links, the
// operations' addresses and versions, the integrity hash some providers ask for, and the
// schema names. The send, query and cancellation operations and their web-service facade
// are built on top of this frame elsewhere.
//
// The component owns its configuration and notes; the printed form and the mail component
// are linked, not owned, and a linked component going away clears its link. One component,
// one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace nfse_legacy {

struct TNFSe;
class TConfiguracoesNFSe;
class TNotasFiscais;
class TRUViNFSe;
class TWebServices;

// The component's error type, raised by the notes list and by GetNumID.
class ERUViNFSeException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// The printed form (DANFSe) as the component links it: it prints or saves as PDF one note,
// or every note of the linked component when given none, and keeps a link back to the
// component that SetDANFSE sets and clears. Implemented by the printing layer.
class TRUViNFSeDANFSeClass : public dfe::TDFeComponenteVinculado {
public:
  virtual TRUViNFSe* RUViNFSe() const = 0;
  virtual void SetRUViNFSe(TRUViNFSe* componente) = 0;
  // The provider whose texts the form prints (the one the note was last read with).
  virtual void SetProvedor(TnfseProvedor provedor) = 0;
  virtual void ImprimirDANFSe(const TNFSe* nfse) = 0;
  // One file per note into the form's PDF folder; ArquivoPDF names the last.
  virtual void ImprimirDANFSePDF(const TNFSe* nfse) = 0;
  virtual std::string ArquivoPDF() const = 0;
};

class TRUViNFSe : public dfe::TRUViDFe {
public:
  // The configuration (TConfiguracoesNFSe, services resource "RUViNFSeServicos"), then the
  // notes list.
  TRUViNFSe();
  ~TRUViNFSe() override;

  TConfiguracoesNFSe& Configuracoes();
  const TConfiguracoesNFSe& Configuracoes() const;
  TNotasFiscais& NotasFiscais() const { return *notasFiscais_; }
  TStatusRUViNFSe Status() const { return status_; }
  // A new value is stored and OnStatusChange called; an equal one fires nothing.
  void SetStatus(TStatusRUViNFSe novo);

  // The web-service facade (ws/nfse_web_services.h), created with the component.
  TWebServices& WebServices() const { return *webServices_; }

  // --- Operations (ws/nfse_componente.cpp): each checks the notes list, signs the RPS as
  // the provider requires, calls the facade and, with `imprimir` and a linked printed form,
  // prints the notes that came back authorised. A failed check goes through GerarException.
  bool GerarLote(const std::string& lote, int qMaxRps = 50, bool sincrono = false);
  bool GerarLote(int lote, int qMaxRps = 50, bool sincrono = false) {
    return GerarLote(std::to_string(lote), qMaxRps, sincrono);
  }
  bool Enviar(const std::string& lote, bool imprimir = true);
  bool Enviar(int lote, bool imprimir = true) { return Enviar(std::to_string(lote), imprimir); }
  bool TesteEnviar(const std::string& lote);
  bool EnviarSincrono(const std::string& lote, bool imprimir = true);
  bool EnviarSincrono(int lote, bool imprimir = true) {
    return EnviarSincrono(std::to_string(lote), imprimir);
  }
  bool Gerar(int rps, int lote, bool imprimir = true);
  bool SubstituirNFSe(const std::string& codigoCancelamento, const std::string& numeroNFSe,
                      const std::string& motivoCancelamento = "");
  bool ConsultarSituacao(const std::string& protocolo, const std::string& numLote = "");
  bool ConsultarLoteRps(const std::string& numLote, const std::string& protocolo);
  bool ConsultarNFSeporRps(const std::string& numero, const std::string& serie,
                           const std::string& tipo, const std::string& numLote = "",
                           int codMunicipioTOM = 0);
  bool ConsultarNFSe(rtl::TDateTime dataInicial, rtl::TDateTime dataFinal,
                     const std::string& numeroNFSe = "", int pagina = 1,
                     const std::string& cnpjTomador = "", const std::string& imTomador = "",
                     const std::string& nomeInter = "", const std::string& cnpjInter = "",
                     const std::string& imInter = "", const std::string& serie = "",
                     const std::string& numeroLote = "");
  bool CancelarNFSe(const std::string& codigoCancelamento, const std::string& numeroNFSe = "",
                    const std::string& motivoCancelamento = "", const std::string& numLote = "",
                    const std::string& codigoVerificacao = "", const std::string& serieNFSe = "",
                    const std::string& numeroRps = "", const std::string& serieRps = "",
                    double valorNFSe = 0);

  // The linked printed form, or null. Linking watches the form's destruction and sets its
  // link back; a form linked before loses its link.
  TRUViNFSeDANFSeClass* DANFSE() const { return danfse_; }
  void SetDANFSE(TRUViNFSeDANFSeClass* valor);

  // The note's file identifier. Null: ERUViNFSeException "Não foi informado o objeto TNFSe
  // para gerar a chave!". The number is Numero, else the RPS number; with NomeLongoNFSe the
  // long identifier (MontarChaveNFSe of WebServices.UFCodigo, the digits of the issuer's
  // CNPJ, model 56 and the number), otherwise the number followed by the RPS series.
  std::string GetNumID(const TNFSe* nfse) const;

  // The visualisation link: the environment's template with "%CodVerif%", "%NumeroNFSe%",
  // "%NomeMunicipio%", "%InscMunic%", "%ChaveAcesso%", "%Cnpj%" and "%LinkURL%" replaced.
  std::string LinkNFSe(int numeroNFSe, const std::string& codVerificacao,
                       const std::string& chaveAcesso = "") const;
  std::string LinkNFSe(double numeroNFSe, const std::string& codVerificacao,
                       const std::string& chaveAcesso = "") const;
  std::string LinkNFSe(const std::string& numeroNFSe, const std::string& codVerificacao,
                       const std::string& chaveAcesso = "") const;

  // The operation's address from the provider settings for the configured environment;
  // `versao` is left as given.
  using dfe::TRUViDFe::LerServicoDeParams;
  void LerServicoDeParams(TLayOutNFSe layOutServico, double& versao, std::string& url) const;
  // The operation's version in the services resource, as "0.00". The resource gives no
  // address to any service, so this raises the core's missing-address ERUViDFeException.
  using dfe::TRUViDFe::LerVersaoDeParams;
  std::string LerVersaoDeParams(TLayOutNFSe layOutServico);

  // The characters 33..126 of the XML, then Emitente.WebChaveAcesso, as Windows-1252 bytes:
  // their SHA-512 in lower-case hexadecimal (through the SSL facade's digest).
  std::string GerarIntegridade(const std::string& xml);
  // schNFSe for a text holding "<infNFSe", else schCancNFSe for "<infCanc", else schNFSe.
  static TSchemaNFSe IdentificaSchema(const std::string& xml);
  // The XSD of the operation found in the schemas folder; "" when the operation has no
  // schema name.
  std::string GerarNomeArqSchema(TLayOutNFSe layOut, double versaoServico);

  // 100 and 150.
  static bool cStatConfirmada(int valor);
  // 100, 110, 150, 301 and 302.
  static bool cStatProcessado(int valor);

  // --- The core's virtual operations ---
  // The schema name of a service name ("NfseConsultaLote" gives "ConsNFSe"); "" when the
  // name is not a service of the component.
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
  std::string GetNomeModeloDFe() const override { return "NFSe"; }
  std::string GetNameSpaceURI() const override { return ""; }
  // The base's mail with Status stNFSeEmail, back to stNFSeIdle also on failure.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* anexos = nullptr, rtl::TStream* streamNFSe = nullptr,
                   const std::string& nomeArq = "", const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  std::string TrocarLink(const std::string& numero, const std::string& codVerificacao,
                         const std::string& chaveAcesso) const;

  void ImprimirConfirmadas(bool imprimir);

  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TWebServices> webServices_;
  TRUViNFSeDANFSeClass* danfse_ = nullptr;
  TStatusRUViNFSe status_ = stNFSeIdle;
};

}  // namespace nfse_legacy
