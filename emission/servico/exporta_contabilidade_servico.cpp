// The service-note dialog's accountant export: the stored XML (and optionally the DANFSe PDF)
// of the company's issued service notes of a period, or of a list of NFS-e numbers, into a
// folder the operator chooses. The notes are read by the older NFS-e component, or, for a
// company with NFSEX "S", by TRUViNFSeX configured as the send dialog configures it.
#include <algorithm>
#include <memory>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/parametrizacao.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/telas.h"
#include "emission/acoes_nfse.h"
#include "emission/configura_nfe.h"
#include "emission/servico/arquivos_servico_internal.h"
#include "emission/servico/enviar_nota_servico.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"
#include "printing/nfse/danfse_x_class.h"

namespace emission {

namespace {

using servico::NomeSeguro;
using servico::ReparaAmp;

// The callers' list of NFS-e numbers ("12, 13,14"): whole numbers only, never statement text.
std::vector<long long> NumerosDaLista(const std::string& lista) {
  std::vector<long long> r;
  for (const std::string& parte : rtl::SplitString(lista, ",;")) {
    const std::string t = rtl::Trim(parte);
    if (t.empty()) continue;
    if (t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
      throw rtl::Exception("Lista de notas inválida: \"" + t + "\" não é um número.");
    r.push_back(std::stoll(t));
  }
  if (r.empty()) throw rtl::Exception("Lista de notas vazia: \"" + lista + "\".");
  return r;
}

// `nome` + `extensao` in `pasta`, with "-2", "-3"... when this export already wrote it.
std::string NomeLivre(const std::string& pasta, const std::string& nome, const std::string& extensao,
                      const std::vector<std::string>& usados) {
  std::string arquivo = pasta + nome + extensao;
  for (int i = 2; std::find(usados.begin(), usados.end(), arquivo) != usados.end(); ++i)
    arquivo = pasta + nome + "-" + std::to_string(i) + extensao;
  return arquivo;
}

// The PDF the printed form wrote into its own folder joins the export under the form's name,
// with "-2", "-3"... when this export already holds that name: two notes of one identifier
// never overwrite each other, and the shared form keeps its folder.
void JuntaPDF(const std::string& pdf, const std::string& pasta, const std::string& nome,
              std::vector<std::string>& usados) {
  if (pdf.empty() || !rtl::FileExists(pdf))
    throw rtl::Exception("O DANFSe da nota não foi gerado em PDF.");
  std::string base = NomeSeguro(rtl::ChangeFileExt(rtl::ExtractFileName(pdf), ""));
  if (base.empty()) base = nome + "-nfse";
  const std::string destino = NomeLivre(pasta, base, ".pdf", usados);
  if (destino != pdf) {
    if (rtl::FileExists(destino)) rtl::DeleteFile(destino);
    if (!rtl::RenameFile(pdf, destino) && !rtl::CopyFile(pdf, destino, false))
      throw rtl::Exception("O PDF " + pdf + " não pôde ser gravado em " + destino + ".");
  }
  usados.push_back(destino);
}

std::string Texto(const db::TDataSet& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return "";
  return d.FieldByName(campo).AsString();
}

// TRUViNFSeX for the export: the send dialog's NFS-e configuration of the company, the SSL
// type of the dialog's own component, and the printed form's company texts.
void ConfiguraNFSeX(TForm_EnviarDFe& form, TComplementosNFSe& c, int empresa,
                    const nfse_legacy::TRUViNFSe& legado) {
  common::TCADNFE& m = common::CADNFE();
  for (db::TQuery* q : {&m.qparametros, &m.qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(empresa);
    q->Open();
  }
  nfse::TRUViNFSeX& x = c.NFSeX();
  if (c.DANFSe() != nullptr) x.SetDANFSE(c.DANFSe());
  ConfiguraNFSe(form, x, true);
  x.Configuracoes().WebServices().SetSSLType(legado.Configuracoes().WebServices().SSLType());
  auto* d = dynamic_cast<printing::TRUViNFSeXDANFSeClass*>(x.DANFSE());
  if (d == nullptr) return;
  const db::TQuery& par = m.qparametros;
  const db::TQuery& parNota = m.qparametros_nota;
  d->Logo = Texto(parNota, "logo_prefeitura");
  d->Prestador.Logo = Texto(par, "logo2");
  d->Prefeitura = Texto(parNota, "nomeprefeitura");
  d->SetPathPDF(form.PastaPrograma + "NFSE/PDF/");
  d->Sistema = kSistemaImpresso;
  d->Usuario = Texto(par, "fantasia");
  d->Site = common::Settings().SiteFabricante();
  d->MargemInferior = 8;
  d->MargemSuperior = 8;
  d->MargemEsquerda = 6;
  d->MargemDireita = 5;
}

// One stored NFS-e through TRUViNFSeX: its XML as "<InfID.ID>-NFe.xml" and, with `comPdf`,
// the DANFSe the printed form names, both under names this export has not used yet.
void ExportaNotaX(nfse::TRUViNFSeX& x, int codigoNota, const std::string& xml,
                  const std::string& pasta, bool comPdf, std::vector<std::string>& usados) {
  nfse::TNotasFiscais& notas = x.NotasFiscais();
  notas.Clear();
  if (!notas.LoadFromString(xml, true) || notas.Count() == 0)
    throw rtl::Exception("XML da nota não pôde ser lido.");
  nfse::TNotaFiscal& nota = notas.Items(0);
  nfse::TNFSe& n = nota.NFSe();
  std::string nome = NomeSeguro(n.InfID.ID);
  if (nome.empty()) nome = NomeSeguro(n.Numero);
  if (nome.empty()) nome = std::to_string(codigoNota);
  const std::string arquivo = NomeLivre(pasta, nome, "-NFe.xml", usados);
  if (!nota.GravarXML(rtl::ExtractFileName(arquivo), pasta, nfse::txmlNFSe))
    throw rtl::Exception("O XML da nota não pôde ser gravado em " + arquivo + ".");
  usados.push_back(arquivo);
  if (!comPdf) return;
  n.Prestador.RazaoSocial =
      rtl::StringReplace(n.Prestador.RazaoSocial, "&amp;", "&", rtl::rfReplaceAll);
  nota.ImprimirPDF();
  JuntaPDF(x.DANFSE() != nullptr ? x.DANFSE()->ArquivoPDF() : std::string(), pasta, nome, usados);
}

void GravaDiretorio(const std::string& pastaPrograma, const std::string& diretorio) {
  rtl::TMemIniFile ini(pastaPrograma + "ERP.INI");
  ini.WriteString("Geral", "DiretorioXMLContador", diretorio);
  ini.UpdateFile();
}

}  // namespace

void TForm_EnviarNotaServico::Button6Click() {
  pperiodoVisivel = true;
  LerDiretorioContador();
  complementos_->MostraExportacao(*this);
}

void TForm_EnviarNotaServico::LerDiretorioContador() {
  if (!rtl::Trim(diretorio).empty()) return;
  const rtl::TMemIniFile ini(pastaPrograma_ + "ERP.INI");
  diretorio = ini.ReadString("Geral", "DiretorioXMLContador", "");
}

void TForm_EnviarNotaServico::Button5Click() {
  try {
    GravaDiretorio(pastaPrograma_, diretorio);
  } catch (const std::exception& e) {
    Log(std::string("Pasta da contabilidade não gravada em ERP.INI: ") + e.what());
  }
  pperiodoVisivel = false;
}

void TForm_EnviarNotaServico::clienteExit() {
  nomeclie = cliente == 0 ? std::string()
                          : common::ExecutaSQL("select razao from cliente where codigo = :codigo",
                                               "C", {{"codigo", cliente}});
}

void TForm_EnviarNotaServico::Button7Click() {
  // The client list where the program has one; else the screen's own search.
  const int escolhido = ui::Telas().Registrada("TForm_ListaCliente")
                            ? common::ChamaTelaModal("Form_ListaCliente", 2)
                            : complementos_->PesquisaCliente();
  if (escolhido > 0) cliente = escolhido;
  clienteExit();
}

void TForm_EnviarNotaServico::ExportaNota(int codigoNota, const std::string& xml,
                                          const std::string& pasta) {
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.Clear();
  notas.LoadFromString(xml);
  if (notas.Count() == 0) throw rtl::Exception("XML da nota não pôde ser lido.");
  nfse_legacy::NotaFiscal& nota = notas.Items(0);
  std::string nome = NomeSeguro(nota.NFSe().InfID.ID);
  if (nome.empty()) nome = NomeSeguro(nota.NFSe().Numero);
  if (nome.empty()) nome = std::to_string(codigoNota);
  const std::string arquivo = NomeLivre(pasta, nome, "-NFe.xml", ArquivosExportados);
  nota.GravarXML(rtl::ExtractFileName(arquivo), pasta);
  ArquivosExportados.push_back(arquivo);
  if (!CheckBox2) return;
  ReparaAmp(nota.NFSe());
  nota.ImprimirPDF();
  JuntaPDF(nfse_->DANFSE() ? nfse_->DANFSE()->ArquivoPDF() : std::string(), pasta, nome,
           ArquivosExportados);
}

void TForm_EnviarNotaServico::Button4Click() {
  ArquivosExportados.clear();
  if (Exibido && !complementos_->Pergunta("Gerar XML/PDF das Notas Fiscais do período?",
                                          "XML/PDF das Notas Fiscais Eletrônicas do período?"))
    return;
  common::TCADNFE& m = common::CADNFE();
  const int empresa = _empresa != 0 ? _empresa : common::Cad()._empresa;
  const bool comX = common::LeParametrizacao("NFSEX", empresa) == "S";
  LerDiretorioContador();
  std::string pasta = rtl::Trim(diretorio);
  if (pasta.empty()) {
    Avisar("Informe a pasta onde os arquivos XML serão gravados.");
    return;
  }
  pasta = rtl::IncludeTrailingPathDelimiter(pasta);

  // NFSEX "S": the send dialog's NFS-e complements (the caller's, else their defaults).
  std::unique_ptr<TComplementosNFSe> complementosX;
  TComplementosNFSe* cx = nullptr;
  std::unique_ptr<TForm_EnviarDFe> formX;
  if (comX) {
    cx = dynamic_cast<TComplementosNFSe*>(ComplementosDFe);
    if (cx == nullptr) {
      complementosX = std::make_unique<TComplementosNFSe>();
      cx = complementosX.get();
    }
    formX = std::make_unique<TForm_EnviarDFe>(cx);
    formX->PastaPrograma = pastaPrograma_;
    try {
      ConfiguraNFSeX(*formX, *cx, empresa, *nfse_);
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const std::exception& e) {
      Avisar(std::string("Não foi possível carregar as configurações da NFS-e: ") + e.what());
      return;
    }
  }

  db::TQuery q(&common::Cad().erp);
  std::string sql =
      "select codigo, nfe_xml from nota where empresa = :empresa and tipo = 1 and saidaentrada = 'S'";
  common::TParametrosSQL p = {{"empresa", empresa}};
  if (cliente != 0) {
    sql += " and cliente = :cliente";
    p.push_back({"cliente", cliente});
  }
  const bool lista = !rtl::Trim(notas_receber).empty();
  try {
    if (lista) {
      const std::vector<long long> numeros = NumerosDaLista(notas_receber);
      sql += " and numero in (";
      for (std::size_t i = 0; i < numeros.size(); ++i) {
        const std::string nome = "n" + std::to_string(i);
        sql += (i ? ", :" : ":") + nome;
        p.push_back({nome, static_cast<int64_t>(numeros[i])});
      }
      sql += ")";
    } else {
      sql += " and dataemissao >= :inicio and dataemissao < :fim";
      p.push_back({"inicio", common::TValorSQL::Data(data1)});
      p.push_back({"fim", common::TValorSQL::Data(data2 + 1)});
      if (filtroCanceladas == fcMenosCanceladas)
        sql += " and coalesce(status, '') not in ('C', 'D', 'I')";
      else if (filtroCanceladas == fcSomenteCanceladas)
        sql += " and status = 'C'";
    }
  } catch (const rtl::Exception& e) {
    Avisar(e.Message);
    return;
  }
  q.SetSQL(sql + " order by codigo");
  for (const auto& [nome, valor] : p) valor.BindTo(q.ParamByName(nome));
  q.Open();
  if (q.IsEmpty() && !lista) {
    Avisar("Não foram encontrados registro para o período");
    return;
  }
  rtl::ForceDirectories(pasta);
  int atual = 0;
  try {
    for (q.First(); !q.Eof(); q.Next()) {
      ui::Ui().ProcessMessages();
      atual = q.FieldByName("codigo").AsInteger();
      const std::string xml = q.FieldByName("nfe_xml").AsString();
      if (rtl::Trim(xml).empty()) {
        // Nothing stored: nothing to hand the accountant.
      } else if (comX) {
        ExportaNotaX(cx->NFSeX(), atual, xml, pasta, CheckBox2, ArquivosExportados);
      } else {
        ExportaNota(atual, xml, pasta);
      }
      m.nota.Close();
      m.itens.Close();
    }
    Avisar(CheckBox2 ? "XML e PDF de notas geradas com sucesso!" : "XML de notas geradas com sucesso!");
    pperiodoVisivel = false;
    GravaDiretorio(pastaPrograma_, diretorio);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Avisar("Erro ao gerar o XML/PDF da Nota Fiscal Eletrônica. Erro na nota " + std::to_string(atual) +
           " erro: " + e.what());
  }
}

}  // namespace emission
