-- What the monitor's automatic NFS-e generation reads: a receivable's status (F received)
-- and its receipt date, and the client's switch for service notes (1 on; null counts as
-- off). The index serves the monthly selection of one company's receivables.
ALTER TABLE ct_receber
  ADD COLUMN IF NOT EXISTS status CHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS data_recebimento DATE,
  ADD INDEX IF NOT EXISTS ix_ct_receber_recebimento (empresa, data_recebimento);

ALTER TABLE cliente
  ADD COLUMN IF NOT EXISTS geranota INT DEFAULT 0;
