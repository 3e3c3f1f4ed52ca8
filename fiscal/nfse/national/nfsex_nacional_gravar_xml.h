// TNFSeW_PadraoNacional: one note as the national service declaration (DPS), the XML that
// the national NFS-e environment and the municipal systems built on it receive; the same
// note as the national INI form (GerarIni); and, for the writers of systems that expect an
// issued note, the note wrapped into an NFS-e document (GerarGrupoNFSe).
//
// Each group is built by a virtual slot returning its element (or null when the group is
// left out), so a municipal writer replaces one group and keeps the rest. Nothing raises:
// missing and out-of-range values become lines of ListaDeAlertas. One writer per document,
// one thread.
#pragma once

#include <functional>
#include <string>

#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

struct TDadosPessoa;
struct TEndereco;
struct TIdentificacao;
struct TContato;

class TNFSeW_PadraoNacional : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  // The DPS of NFSe() as the document; NFSe().InfID.ID gets its 45-character identifier.
  bool GerarXml() override;
  // The national INI form: the RPS form for tpXML txmlRPS, the NFS-e form otherwise.
  std::string GerarIni() override;

  // The DPS identifier: "DPS", municipality (7), "1" for a CPF or "2", registration (14),
  // series (5), number (15). `documento` is used as it stands.
  static std::string MontarIdDPS(int municipio, const std::string& documento,
                                 const std::string& serie, const std::string& numero);
  // The 49 digits and their modulo-11 check digit (weights 2 to 9 from the right; a
  // remainder of 0 or 1 gives 0).
  static int DigitoModulo11(const std::string& digitos);

  // The NFS-e document (NFSe/infNFSe with the DPS inside), for the writers that send one.
  virtual TNoXml GerarGrupoNFSe();

  virtual TNoXml GerarGrupoDPS();
  virtual TNoXml GerarInfDPS();
  virtual TNoXml GerarPrestador();
  virtual TNoXml GerarEnderecoNacionalTomador();
  virtual TNoXml GerarServico();
  // locPrest: the service's municipality, else its country.
  virtual TNoXml GerarLocalPrestacao();
  virtual TNoXml GerarCodigoServico();
  virtual TNoXml GerarObra();
  virtual TNoXml GerarEnderecoExteriorObra();
  virtual TNoXml GerarAtividadeEvento();
  virtual TNoXml GerarEnderecoEvento();
  virtual TNoXml GerarEnderecoExteriorEvento();
  virtual TNoXml GerarFornecedor(int indice);
  virtual TNoXml GerarTributacaoMunicipal();

protected:
  // prest carries xNome also when the provider is the emitter.
  bool NomePrestadorSempre = false;
  // prest carries its address also when the provider is the emitter.
  bool EnderecoPrestadorSempre = false;
  // dhEmi from DataEmissao only; cLocEmi as the text given; nDPS's maximum; serie's minimum.
  bool DhEmiSoDataEmissao = false;
  bool CLocEmiComoTexto = false;
  int MaxNDPS = 15;
  int MinSerie = -1;  // -1: TamMinimo
  // The DPS root's namespace (ConfigMsgDados.LoteRps.xmlns here).
  virtual std::string NameSpaceDPS();
  // The identifier attribute of infDPS.
  virtual void DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS);
  // The version text written in the versao attributes ("1.00", "1.01").
  const std::string& Versao() const { return versao_; }
  // The municipality of emission: cLocEmi, else the emitter's municipality.
  int MunicipioEmissao() const;
  // "YYYY-MM-DDTHH:NN:SS" and the offset of the prestador's state at that moment.
  std::string DataHoraComFuso(rtl::TDateTime data) const;
  // CNPJ or CPF, else NIF, else cNaoNIF; then CAEPF and IM.
  void GerarIdentificacao(dfe::TRUViXmlNode& pai, const TIdentificacao& id);
  // xLgr, nro, xCpl, xBairro.
  void GerarLinhasEndereco(dfe::TRUViXmlNode& pai, const TEndereco& e);
  TNoXml GerarEnderecoExteriorPessoa(const TEndereco& e);
  // endNac with cMun and CEP.
  TNoXml GerarEnderecoNacional(const TEndereco& e);
  // A party's end: `nacional` (its endNac) with a municipality, endExt with a country,
  // neither with the lines alone; null when the address holds none of them.
  TNoXml GerarEnderecoPessoa(const TEndereco& e, const std::function<TNoXml()>& nacional);
  TNoXml GerarSubstituicao();
  TNoXml GerarTomador();
  TNoXml GerarIntermediario();
  TNoXml GerarValores();
  TNoXml GerarDocumentos();
  TNoXml GerarTributacaoFederal();
  TNoXml GerarTotalTributos();
  TNoXml GerarEmitenteNFSe();
  TNoXml GerarValoresNFSe();
  // A text of up to 2000 characters whose line breaks are kept (xDescServ, xOutInf).
  void CampoMultilinha(dfe::TRUViXmlNode& pai, const std::string& tag, int ocorrencias,
                       const std::string& valor);
  // xOutInf of the NFS-e: as read from one, else the note's other information.
  std::string OutrasInformacoesNFSe() const;
  bool TemIBSCBS() const;

private:
  // Writes the INI form into `ini`.
  void GerarIniRps(rtl::TMemIniFile& ini, bool formaNFSe);
  void GerarIniPessoa(rtl::TMemIniFile& ini, const std::string& secao, const TIdentificacao& id,
                      const std::string& razao, const TEndereco& e, const TContato& c);

  std::string versao_;
};

}  // namespace nfse
