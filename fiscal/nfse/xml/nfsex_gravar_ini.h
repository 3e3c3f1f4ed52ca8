// TNFSeIniWriter: one note as the INI text of the NFS-e layer (sections and keys mirroring
// the note's groups; repeated groups as numbered sections). The writer base's GerarIni makes
// one for its own note and provider; the provider's code conversions give the provider's own
// code texts and its QuebradeLinha stands for the line breaks of the multi-line texts.
//
// With Documentar, explanatory comment lines ("; ...") open the sections; with
// GerarSecaoOpcional, optional sections are written even when their deciding fields are
// empty. A section written ends with one blank line; no two blank lines ever follow each
// other. The note is only read, except that a note without service items gets one empty item
// appended (its INI carries one item built from the service's values). Converter errors end
// the call. One writer per text, one thread.
#pragma once

#include <string>

#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

struct TEndereco;
struct TIdentificacao;
class TEscritaIni;

class TNFSeIniWriter : public TNFSeWClass {
public:
  explicit TNFSeIniWriter(IRUViNFSeXProvider& provider);
  ~TNFSeIniWriter() override;

  bool GerarSecaoOpcional = false;
  bool Documentar = false;

  // The whole INI text of the note.
  std::string GerarArquivoIni();

  // The INI writer's own IBS/CBS sections: documented, with their skip tests and markers.
  void GerarIniIBSCBSDPS(rtl::TMemIniFile& ini, const TIBSCBSDPS& ibscbs) override;
  void GerarIniIBSCBSValores(rtl::TMemIniFile& ini, const Tvalorestrib& valores) override;
  void GerarIniIBSCBSNFSe(rtl::TMemIniFile& ini, const TIBSCBSNfse& ibscbs);

protected:
  void GerarIniRps(rtl::TMemIniFile& ini);
  void GerarIniNFSe(rtl::TMemIniFile& ini);

private:
  friend class TEscritaIni;

  // The current section and its keys.
  void Secao(const std::string& nome) { secao_ = nome; }
  void Texto(const std::string& chave, const std::string& valor);
  void Inteiro(const std::string& chave, int64_t valor);
  void Numero(const std::string& chave, double valor);
  void Data(const std::string& chave, rtl::TDateTime valor);
  void DataHora(const std::string& chave, rtl::TDateTime valor);
  void Flag(const std::string& chave, bool valor);
  // End-of-section marker and the three kinds of documentation comment.
  void PularLinha();
  void DocumentarSecao(const std::string& sufixo);
  void DocumentarCampo(int numero, const std::string& texto);
  void DocumentarIndice(const std::string& base, int digitos, int maximo);
  std::string TrocarQuebraDeLinha(const std::string& texto) const;
  // Documentation of an optional section, then its skip test.
  bool SecaoOpcional(const std::string& nome, const std::string& sufixo, bool temDados);

  void GerarIdentificacaoNFSe(bool completo);
  void GerarIdentificacaoRps();
  void GerarNFSeSubstituicao();
  void GerarRpsSubstituido();
  void GerarNFSeCancelamento();
  void GerarPrestador();
  void GerarTomador();
  void GerarIntermediario();
  void GerarEmitente();
  void GerarValoresNFSe();
  void GerarItens();
  void GerarItem(int indice);
  void GerarItemSemItens();
  void GerarEnderecoServico(int indice);
  void GerarOrgaoGerador();
  void GerarDocumentosDeducao();
  void GerarTribMun();
  void GerarTribFederal();
  void GerarTotTrib();
  void GerarDeducoes();
  void GerarLocacao();
  void GerarRodoviaria();
  void GerarComercioExterior();
  void GerarConstrucaoCivil();
  void GerarEvento();
  void GerarInformacoesComplementares();
  void GerarItensPedido();
  void GerarIBSCBS(rtl::TMemIniFile& ini);
  void GerarQuartos();
  void GerarDespesas();
  void GerarGenericos();
  void GerarImpostos();
  void GerarEmails();
  void GerarTransportadora();
  void GerarCondicaoPagamento();
  void GerarParcelas();
  void GerarParteRps(rtl::TMemIniFile& ini, bool comOrgaoGerador);
  static std::string FinalizarTexto(std::string texto);

  rtl::TMemIniFile* ini_ = nullptr;
  std::string secao_;
};

}  // namespace nfse
