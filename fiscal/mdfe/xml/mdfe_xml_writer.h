// TMDFeXmlWriter: one manifest model (TMDFe) as the MDF-e XML in the namespace
// http://www.portalfiscal.inf.br/mdfe, layout 3.00 with the reduced 1.00 branch (any
// infMDFe.versao other than exactly 3). GerarXml builds the whole document into Document()
// from a cleared one; it never refuses a manifest: missing, short, long or invalid values and
// over-long lists are written as they are and reported in ListaDeAlertas(). It writes back
// into the model the access key (infMDFe.Id, Ide.cMDF, Ide.cDV) and, when it writes the
// signature, signature.URI. With procMDFe.nProt set the root is mdfeProc with the protocol;
// what a manifest read carried and no setting of ours computes is written back as read (the
// protocol's Id and message, the connection attributes, the offsets of the date-times, the
// CSRT hash when no CSRT is configured).
// Exceptions: a non-numeric Ide.modelo (rtl::EConvertError, before anything changes) and a
// city code the IBGE table cannot resolve with NormatizarMunicipios on (ERUViDFeException).
// One writer per manifest, one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/xml_writer.h"
#include "fiscal/mdfe/conversao_mdfe.h"
#include "platform/rtl/owned_collection.h"

namespace mdfe {

struct TMDFe;
struct TinfUnidTranspCollectionItem;
struct Tprop;
struct TvalePed;
template <class T>
using TLista = rtl::TOwnedCollection<T>;

struct TMDFeXmlWriterOptions : dfe::TRUViXmlWriterOptions {
  bool AjustarTagNro = false;           // issuer's street number of 1-2 digits padded to 3
  bool NormatizarMunicipios = false;    // complete the issuer's city code or name (IBGE table)
  std::string PathArquivoMunicipios;    // folder of the IBGE table; "" the built-in one
  dfe::TRUViTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  bool ValidarInscricoes = false;       // alert on state registrations invalid for their state
};

class TMDFeXmlWriter : public dfe::TRUViXmlWriter {
public:
  explicit TMDFeXmlWriter(TMDFe& mdfe);
  ~TMDFeXmlWriter() override;

  TMDFeXmlWriterOptions& Opcoes();
  const TMDFeXmlWriterOptions& Opcoes() const;

  // True once the document is built.
  bool GerarXml() override;
  // The key of infMDFe.Id + "-MDFe.xml".
  std::string ObterNomeArquivo() const override;

  const std::string& ChaveMDFe() const { return chaveMDFe_; }
  TVersaoMDFe VersaoDF() const { return versaoDF_; }
  int IdCSRT() const { return idCSRT_; }
  void SetIdCSRT(int valor) { idCSRT_ = valor; }
  // Only its hash with the key is written (hashCSRT).
  void SetCSRT(const std::string& valor) { csrt_ = valor; }
  // Decides the UTC offset written after the date-times (the issuer's state).
  void SetTimeZoneConf(const dfe::TTimeZoneConf& tz) { timeZoneConf_ = tz; }

private:
  using TNo = std::unique_ptr<dfe::TRUViXmlNode>;

  void C(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
         const std::string& tag, int min, int max, int ocorrencias, const dfe::TValorCampo& valor,
         const std::string& descricao = "");
  void Invalido(const std::string& id, const std::string& tag, const std::string& descricao);
  void Ocorrencias(int quantidade, int maximo, const std::string& id, const std::string& tag);
  std::string DataHora(double dt, const dfe::TFusoLido* lido = nullptr) const;
  bool V3() const { return versaoDF_ == ve300; }

  TNo Gerar_infMDFe();
  TNo Gerar_ide();
  TNo Gerar_emit();
  TNo Gerar_enderEmit();
  TNo Gerar_infModal();
  void Gerar_seg(dfe::TRUViXmlNode& pai);
  TNo Gerar_prodPred();
  TNo Gerar_tot();
  TNo Gerar_infAdic();
  TNo Gerar_infRespTec();
  TNo Gerar_infSolicNFF();
  TNo Gerar_infPAA();
  TNo Gerar_protMDFe();

  // Road modal.
  TNo Gerar_rodo();
  TNo Gerar_infANTT();
  TNo Gerar_valePed(const TvalePed& valePed, bool v3);
  void Gerar_infPag(dfe::TRUViXmlNode& pai);
  TNo Gerar_veicTracao();
  void Gerar_veicReboque(dfe::TRUViXmlNode& pai);
  TNo Gerar_prop(const Tprop& prop);
  void CampoUFVeiculo(dfe::TRUViXmlNode& grupo, const std::string& uf);
  // Air, water and rail modals.
  TNo Gerar_aereo();
  TNo Gerar_aquav();
  TNo Gerar_ferrov();
  // Documents carried.
  TNo Gerar_infDoc();
  void Gerar_infUnidTransp(dfe::TRUViXmlNode& pai,
                           const TLista<TinfUnidTranspCollectionItem>& unidades);
  template <class Doc>
  void Gerar_peri(dfe::TRUViXmlNode& pai, const Doc& doc);
  void CampoChave(dfe::TRUViXmlNode& grupo, const std::string& id, const std::string& tag,
                  const std::string& chave, const std::string& descricao);

  TMDFe& mdfe_;
  std::string chaveMDFe_;
  TVersaoMDFe versaoDF_ = ve300;
  int idCSRT_ = 0;
  std::string csrt_;
  dfe::TTimeZoneConf timeZoneConf_;
};

}  // namespace mdfe
