// TRUViGNRE, the GNRE component: the fiscal core's component base with the GNRE
// configuration, the guides to send (Guias), the web services (WebServices), the guides the
// service returned (GuiasRetorno) and the link to a guide printer, and the answers the core
// asks of a document kind (model name, namespace, schema names, status-code classes). Enviar
// sends every guide as one batch, fetches its result and prints the returned guides. One
// component, one thread; it owns what it creates; the printer and the mail component are
// linked, not owned, and a linked component going away clears its link.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/gnre/conversao_gnre.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace gnre {

struct TGNRERetorno;
class TConfiguracoesGNRE;
class TGuias;
class TGuiasRetorno;
class TWebServices;
class TRUViGNRE;

// The guide printer's base: its settings, the link to the component and the two print
// operations (one returned guide, or every guide of the component's returned-guide list when
// none is given), which the base refuses.
class TRUViGNREGuiaClass : public dfe::TDFeComponenteVinculado {
public:
  TRUViGNREGuiaClass();
  ~TRUViGNREGuiaClass() override;

  TRUViGNRE* RUViGNRE() const { return gnre_; }
  // Links both ways; the component linked before loses its link.
  void SetRUViGNRE(TRUViGNRE* componente);

  std::string Sistema, Usuario;
  std::string ArquivoPDF;
  std::string Impressora;  // "" keeps the default printer
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  int NumCopias = 1;
  std::string Fax, Site, Email;
  double MargemInferior = 8, MargemSuperior = 8, MargemEsquerda = 6, MargemDireita = 5.1;

  // The stored folder trimmed; empty: the program's folder + "pdf". Created when missing;
  // ends with a path delimiter.
  std::string PathPDF() const;
  // Trimmed, with a trailing delimiter when not empty.
  void SetPathPDF(const std::string& valor);

  // The base raises rtl::Exception "Imprimir" / "ImprimirPDF".
  virtual void ImprimirGuia(const TGNRERetorno* guia = nullptr);
  virtual void ImprimirGuiaPDF(const TGNRERetorno* guia = nullptr);

private:
  TRUViGNRE* gnre_ = nullptr;
  std::string pathPDF_;
};

class TRUViGNRE : public dfe::TRUViDFe {
public:
  TRUViGNRE();
  ~TRUViGNRE() override;

  TConfiguracoesGNRE& Configuracoes();
  const TConfiguracoesGNRE& Configuracoes() const;
  TGuias& Guias() const { return *guias_; }
  TGuiasRetorno& GuiasRetorno() const { return *guiasRetorno_; }
  TWebServices& WebServices() const { return *webServices_; }
  TStatusRUViGNRE Status() const { return status_; }
  // A new value is stored and OnStatusChange called; the same value calls nothing.
  void SetStatus(TStatusRUViGNRE novo);

  // The linked guide printer, or null. Linking watches its destruction and sets its link
  // back; a printer linked before loses its link.
  TRUViGNREGuiaClass* GNREGuia() const { return gnreGuia_; }
  void SetGNREGuia(TRUViGNREGuiaClass* valor);

  // "GNRE" and the GNRE namespace.
  std::string GetNomeModeloDFe() const override;
  std::string GetNameSpaceURI() const override;
  // "GNRERecepcao" gives "GNRE", "GNRERetRecepcao" "retGNRE", "GNREConsultaConfigUF"
  // "consReciGNRE"; another name "".
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
  // The XSD of a layout's schema at the best version not above `versao`; "" when none.
  std::string GerarNomeArqSchema(TLayOutGNRE layOut, double versao);
  static TSchemaGNRE IdentificaSchema(const std::string& xml);
  // 100, 150 confirmed; 100, 110, 150, 301, 302, 303 processed.
  static bool CstatConfirmada(int valor);
  static bool CstatProcessado(int valor);

  // The services INI entries of model "GNRE" for the configured state and environment.
  std::string LerVersaoDeParams(TLayOutGNRE layOut);
  void LerServicoDeParams(TLayOutGNRE layOut, double& versao, std::string& url);

  // Regenerates every guide and sends them as one batch (1 to 50 guides), fetches the
  // result and, with `imprimir` and a linked printer, prints the returned guides once.
  // ERUViDFeException "ERRO: Nenhuma GNRE adicionada ao Lote" / "ERRO: Conjunto de GNRE
  // transmitidas (máximo de 50 GNRE) excedido. Quantidade atual: <n>" before sending;
  // errors of the exchanges pass out and nothing is printed then.
  bool Enviar(bool imprimir = true);
  // One query of the batch result under that receipt; raises unless it was processed.
  bool ConsultarResultadoLote(const std::string& numRecibo);

  // Status stGNREEmail while the core sends; back to stGNREIdle in every case.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   rtl::TStream* streamGNRE = nullptr, const std::string& nomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  std::unique_ptr<TGuias> guias_;
  std::unique_ptr<TWebServices> webServices_;
  std::unique_ptr<TGuiasRetorno> guiasRetorno_;
  TRUViGNREGuiaClass* gnreGuia_ = nullptr;
  TStatusRUViGNRE status_ = stGNREIdle;
};

}  // namespace gnre
