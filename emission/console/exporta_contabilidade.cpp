// The accountant export of the console: the XML (and, when asked, the PDF) of every selected
// note or manifest of a period into one folder, and with "Export EBS" the entry-note file.
//
// The export never numbers a note: a note without number and without stored XML is skipped.
// Two notes never share a file: a name already written in this export gets the row's code.
#include <exception>
#include <set>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "emission/console/console_internal.h"
#include "emission/console/ebs_nfe.h"
#include "emission/console/saidas_internal.h"
#include "emission/console/saidas_nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"
#include "printing/banded/danfce_fortes.h"
#include "printing/escpos/danfe_escpos.h"
#include "printing/templates/danfe_fr.h"

namespace emission {

namespace {

// The status filter of the tab's choice.
std::string FiltroSituacao(int situacao) {
  switch (situacao) {
    case 1: return " and coalesce(status, '') not in ('C', 'D', 'I')";
    case 2: return " and status = 'C'";
    case 3: return " and status = 'D'";
    case 4: return " and status = 'I'";
    default: return "";
  }
}

std::string Pasta(const std::string& diretorio) {
  std::string p = rtl::Trim(diretorio);
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// A name not yet written in this export: the first choice, else with the row's code.
std::string NomeUnico(std::set<std::string>& usados, const std::string& nome,
                      const std::string& alternativo) {
  if (usados.insert(rtl::LowerCase(nome)).second) return nome;
  usados.insert(rtl::LowerCase(alternativo));
  return alternativo;
}

void GravaTexto(const std::string& arquivo, const std::string& texto) {
  std::string crlf;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')) crlf += '\r';
    crlf += texto[i];
  }
  rtl::WriteFileBytes(arquivo, rtl::Utf8ToCp1252(crlf));
}

void ExportaManifestos(TForm_EnviarNotaEletronica& f, IManifestosMDFe& mdfe, const std::string& pasta) {
  const auto& c = f.contab;
  db::TQuery q(&common::Cad().erp);
  std::string sql =
      "select codigo, chave, xml from manifesto where dataemissao between :d1 and :d2";
  if (c.empresa > 0) sql += " and empresa = :empresa";
  sql += FiltroSituacao(c.situacao) + " order by codigo";
  q.SQL().SetText(sql);
  q.ParamByName("d1").SetAsDate(c.data1);
  q.ParamByName("d2").SetAsDate(c.data2);
  if (c.empresa > 0) q.ParamByName("empresa").SetAsInteger(c.empresa);
  q.Open();
  if (q.IsEmpty()) {
    common::MensagemInformacao("Não foram encontrados registro para o período");
    return;
  }
  common::MostraAguarde("AGUARDE");
  std::string codigo;
  try {
    for (; !q.Eof(); q.Next()) {
      ui::Ui().ProcessMessages();
      codigo = q.FieldByName("codigo").AsString();
      const std::string xml = q.FieldByName("xml").AsString();
      if (xml.empty()) continue;
      mdfe.Clear();
      mdfe.LoadFromString(xml);
      const std::string chave = rtl::Trim(q.FieldByName("chave").AsString());
      mdfe.GravarXML(pasta + (chave.empty() ? codigo : chave) + "-MDFe.xml");
      if (c.CheckBox2) mdfe.ImprimirPDF(pasta, f.PastaPrograma + "Report/DAMDFe_Retrato.fr3");
    }
  } catch (const rtl::Exception& e) {
    common::FechaAguarde();
    common::MensagemFalha("Erro ao gerar o XML/PDF dos manifestos. Erro no manifesto " + codigo +
                          " erro: " + e.what());
    return;
  }
  common::FechaAguarde();
  common::MensagemInformacao(c.CheckBox2 ? "XML e PDF geradas com sucesso!" : "XML geradas com sucesso!");
}

}  // namespace

void TSaidasNotaEletronica::ExportaContabilidade(TForm_EnviarNotaEletronica& f) {
  if (common::CaixaMensagem("Gerar XML/PDF das Notas Fiscais/ Manifestos do período?",
                            "XML/PDF das Notas Fiscais Eletrônicas / Manifestos do período?",
                            ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
    return;
  const auto& c = f.contab;
  const std::string pasta = Pasta(f.cfg.diretorio);
  if (pasta.empty()) {
    common::MensagemAlerta("Informe o diretório para arquivamento dos registros XML do período.");
    return;
  }
  rtl::ForceDirectories(pasta);
  if (c.RadioGroup2 == 7) {
    IManifestosMDFe* mdfe = f.Complementos().Manifestos();
    if (mdfe == nullptr) throw rtl::Exception(TextoNaoDisponivel("Exportação de manifestos (MDF-e)"));
    ExportaManifestos(f, *mdfe, pasta);
    return;
  }

  // The selection, every value bound.
  db::TQuery q(&common::Cad().erp);
  std::string sql =
      "select empresa, codigo, nota, status, tipo, saidaentrada, chave_nfe, nfe_xml,"
      " nfe_xml_cancelamento from nota where ";
  const bool ebs = c.radioespecificos == 1;
  if (c.codNota >= 1) {
    sql += "nota = :numero";
  } else {
    sql += "dataemissao between :d1 and :d2";
    if (c.empresa > 0) sql += " and empresa = :empresa";
    if (c.cliente > 0) sql += " and cliente = :cliente";
    if (ebs || c.RadioGroup1 == 2) sql += " and saidaentrada = 'S'";
    else if (c.RadioGroup1 == 1) sql += " and saidaentrada = 'E'";
    if (c.proprioterceiro == 1) sql += " and proprioterceiro = 0";
    else if (c.proprioterceiro == 2) sql += " and proprioterceiro = 1";
    switch (c.RadioGroup2) {
      case 1: sql += " and tipo = 2"; break;
      case 2: sql += " and tipo = 3"; break;
      case 3: sql += " and tipo = 0"; break;
      case 4: sql += " and tipo between 11 and 18"; break;
      case 5: sql += " and tipo = 4"; break;
      case 6: sql += " and tipo = 21"; break;
      default: break;
    }
    sql += FiltroSituacao(c.situacao);
  }
  sql += " order by codigo";
  q.SQL().SetText(sql);
  if (c.codNota >= 1) {
    q.ParamByName("numero").SetAsInteger(c.codNota);
  } else {
    q.ParamByName("d1").SetAsDate(c.data1);
    q.ParamByName("d2").SetAsDate(c.data2);
    if (c.empresa > 0) q.ParamByName("empresa").SetAsInteger(c.empresa);
    if (c.cliente > 0) q.ParamByName("cliente").SetAsInteger(c.cliente);
  }
  q.Open();
  if (q.IsEmpty()) {
    common::MensagemInformacao("Não foram encontrados registro para o período");
    return;
  }

  common::MostraAguarde("AGUARDE");
  nfe::TRUViNFe& nfe = f.nfe();
  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  common::TCADNFE& m = common::CADNFE();
  const std::string codAntes = m._cod_nota;
  nfe::TRUViDFeDANFeReport* ligado = nfe.DANFEReport();
  if (auto* r = dynamic_cast<printing::TRUViDFeDANFeReport*>(ligado)) r->SetPathPDF(pasta);
  std::set<std::string> usados;
  std::string codigo;
  try {
    for (; !q.Eof(); q.Next()) {
      ui::Ui().ProcessMessages();
      codigo = q.FieldByName("codigo").AsString();
      const std::string status = rtl::Trim(q.FieldByName("status").AsString());
      const int tipo = q.FieldByName("tipo").AsInteger();
      const std::string numero = rtl::Trim(q.FieldByName("nota").AsString());
      const std::string chave = rtl::Trim(q.FieldByName("chave_nfe").AsString());
      const std::string xml = q.FieldByName("nfe_xml").AsString();
      const bool semNumero = numero.empty() || numero == "0";
      if (tipo == 21) {
        if (c.CheckBox1) {
          common::FechaAguarde();
          common::MensagemInformacao("Não é possível exportar PDF para CFe / SAT.");
          return;
        }
        const std::string canc = q.FieldByName("nfe_xml_cancelamento").AsString();
        if ((c.situacao == 0 || c.situacao == 1) && !xml.empty())
          GravaTexto(pasta + NomeUnico(usados, chave + ".xml", chave + "-" + codigo + ".xml"), xml);
        if ((c.situacao == 0 || c.situacao == 2) && !canc.empty())
          GravaTexto(pasta + NomeUnico(usados, chave + "-canc.xml", chave + "-" + codigo + "-canc.xml"),
                     canc);
        continue;
      }
      if (status == "I") {
        if (xml.empty()) continue;
        common::SalvaTextoArquivo(
            xml, NomeUnico(usados, numero + "-INUTILIZADA", numero + "-" + codigo + "-INUTILIZADA"),
            "xml", rtl::ExcludeTrailingPathDelimiter(pasta));
        continue;
      }
      // A rebuild of a note without number would number it.
      if (semNumero && (xml.empty() || c.CheckBox1)) continue;
      if (!xml.empty() && !c.CheckBox1) {
        notas.Clear();
        notas.LoadFromString(xml, true);
      } else {
        m._cod_nota = codigo;
        m.nota.Close();
        m.nota.Open();
        TOpcoesGeraNFe o = console::Opcoes(f);
        o.exportacaoContador = f.pperiodoVisivel && c.CheckBox1;
        o.exportacaoEntradas = c.RadioGroup1 == 1;
        if (!GeraNFeExistente(nfe, o)) throw rtl::Exception("a nota não pôde ser gerada.");
        try {
          notas.Assinar();
        } catch (const rtl::Exception&) {
          // Unsigned, the accountant still gets the document's data.
        }
      }
      // The printed form of the configured model.
      const bool modeloNFe = nfe.Configuracoes().Geral().ModeloDF() == nfe::moNFe;
      if (modeloNFe) {
        danfe_->SetTipoDANFE(static_cast<dfe::TRUViTipoImpressao>(f.cfg.cbDanfe < 0 ? 0 : f.cfg.cbDanfe));
        danfe_->FastFile() = f.PastaPrograma + "Report/DANFeRetrato.fr3";
        danfe_->SetPathPDF(pasta);
        nfe.SetDANFE(danfe_.get());
      } else if (f.cfg.cbDanfce != 0) {
        bobina_->SetTipoDANFE(dfe::tiNFCe);
        bobina_->MargemDireita = 1;
        bobina_->MargemEsquerda = 1;
        bobina_->MargemSuperior = 0;
        bobina_->SetPathPDF(pasta);
        nfe.SetDANFE(bobina_.get());
      } else {
        escpos_->SetTipoDANFE(dfe::tiNFCe);
        nfe.SetDANFE(escpos_.get());
      }
      const std::string base = chave.empty() ? numero : chave;
      notas.GravarXML(pasta + NomeUnico(usados, base + "-NFe.xml", base + "-" + codigo + "-NFe.xml"));
      if (c.CheckBox2 && modeloNFe) notas.ImprimirPDF();
      m.nota.Close();
    }
    m._cod_nota = codAntes;
    if (ebs) ExportaEBS(f, pasta);
  } catch (const rtl::EAbort&) {
    m._cod_nota = codAntes;
    common::FechaAguarde();
    throw;
  } catch (const rtl::Exception& e) {
    m._cod_nota = codAntes;
    common::FechaAguarde();
    common::MensagemFalha("Erro ao gerar o XML/PDF da Nota Fiscal Eletrônica. Erro na nota " + codigo +
                          " erro: " + e.what());
    return;
  }
  common::MensagemInformacao(c.CheckBox2 ? "XML e PDF de notas geradas com sucesso!"
                                         : "XML de notas geradas com sucesso!");
  f.pperiodoVisivel = false;
  if (auto* r = dynamic_cast<printing::TRUViDFeDANFeReport*>(nfe.DANFEReport()))
    r->SetPathPDF(f.cfg.edtPathLogs);
  try {
    rtl::TMemIniFile ini(f.PastaPrograma + "ERP.INI");
    ini.WriteString("Geral", "DiretorioXMLContador", f.cfg.diretorio);
    ini.UpdateFile();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("Não foi possível gravar a pasta da contabilidade: ") + e.what());
  }
  common::FechaAguarde();
}

}  // namespace emission
